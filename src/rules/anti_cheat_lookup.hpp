// The anti-cheats AreWeAntiCheatYet's public list names for a game's store id.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The anti-cheats the list names for the Steam app `app_id`, in the list's order, each once;
// empty when the list names none for it.
std::span<const std::string_view> anti_cheats_for_steam_app(std::uint32_t app_id);

// The anti-cheats the list names for the Epic catalog namespace `catalog_namespace` (an
// `.item` manifest's `CatalogNamespace`), matched byte for byte; empty when it names none.
std::span<const std::string_view> anti_cheats_for_epic_namespace(std::string_view catalog_namespace);
