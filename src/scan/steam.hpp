// What the Steam source accepts from one app manifest.
#pragma once

#include <optional>
#include <string_view>

#include "scan/installed_game.hpp"

// The game an app manifest's text describes, or none when it is no game to list.
std::optional<InstalledGame> read_steam_manifest(std::string_view text);
