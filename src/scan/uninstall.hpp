// The Uninstall source.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "scan/installed_game.hpp"

// Appends to `found` the programs of the Windows Uninstall keys (the machine's 64-bit and
// 32-bit views, then the current user's) that come from a known publisher or are known games.
// Each kept program's subkey is kept as its place.
void add_uninstall_games(const Platform& machine, std::vector<InstalledGame>& found);

// What the report of the program of subkey `subkey` of the Uninstall key of root `root` (its
// place in the order above, from 0) uses, read now from that subkey: its folder
// "InstallLocation", or when that is missing or empty, the folder and the file name of the
// .exe that its "DisplayIcon" names. Nothing when the key is gone.
ReportFacts read_uninstall_facts(const Platform& machine, std::uint8_t root, std::string_view subkey);
