// The Uninstall source.
#pragma once

#include <vector>

#include "platform/platform.hpp"
#include "scan/installed_game.hpp"

// Appends to `found` the programs of the Windows Uninstall keys (the machine's 64-bit and
// 32-bit views, then the current user's) that come from a known publisher or are known games.
void add_uninstall_games(const Platform& machine, std::vector<InstalledGame>& found);
