// The Epic Games source, and what it accepts from one launcher manifest.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "scan/installed_game.hpp"

// The most a manifest may hold; a larger one counts as unreadable. Real ones are a few
// kilobytes: erri120/GameFinder's GameFinder.Tests/files/8AAFB83044E76B812D3D8C9652E8C13C.item,
// the launcher's own file for Unreal Tournament, is 1,793 bytes. Its JSON value tree takes up
// to some 37 times the text (a document nested as deep as its size allows).
inline constexpr std::size_t EPIC_MANIFEST_LIMIT = std::size_t{1} << 20;

// Appends to `found` the game of each manifest in the launcher's manifest folder under
// ProgramData that `read_epic_manifest` accepts.
void add_epic_games(const Platform& machine, std::vector<InstalledGame>& found);

// The game that the manifest `text` describes: a valid UTF-8 JSON document whose
// "AppCategories" marks a game (not an add-on or a plug-in), whose install is complete and
// which has a string "DisplayName". None for anything else. The game's folder is its
// "InstallLocation", its executable its "LaunchExecutable" and its store id its
// "CatalogNamespace", each when it is a string.
std::optional<InstalledGame> read_epic_manifest(std::string_view text);
