// The Steam source, and what it accepts from one app manifest.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "scan/installed_game.hpp"

// Appends to `found` the games of the app manifests in every Steam library: the Steam folder
// from the registry, then the libraries its libraryfolders.vdf lists.
void add_steam_games(const Platform& machine, std::vector<InstalledGame>& found);

// The game an app manifest's text describes, or none when it is no game to list.
std::optional<InstalledGame> read_steam_manifest(std::string_view text);
