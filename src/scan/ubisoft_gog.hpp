// The Ubisoft Connect and GOG sources.
#pragma once

#include <vector>

#include "platform/platform.hpp"
#include "scan/installed_game.hpp"

// Appends to `found` the games of Ubisoft Connect's machine-wide Installs key whose install
// folder is still there, each named by that folder.
void add_ubisoft_games(const Platform& machine, std::vector<InstalledGame>& found);
// Appends to `found` the games of GOG's machine-wide Games key, each named by its gameName.
void add_gog_games(const Platform& machine, std::vector<InstalledGame>& found);
