// The Riot source.
#pragma once

#include <vector>

#include "platform/platform.hpp"
#include "scan/installed_game.hpp"

// Appends to `found` the Riot products whose entries in the Riot Games metadata folder under
// ProgramData hold their settings file.
void add_riot_games(const Platform& machine, std::vector<InstalledGame>& found);
