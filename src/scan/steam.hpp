// What the Steam source accepts from one app manifest.
#pragma once

#include <optional>
#include <string_view>

#include "scan/installed_game.hpp"

// The game an app manifest's text describes, or none when it is no game to list. Its folder
// comes from the manifest's "installdir" and the `library` the manifest was found in.
std::optional<InstalledGame> read_steam_manifest(std::string_view text, std::string_view library);
