// The Ubisoft Connect and GOG sources.
#pragma once

#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "scan/installed_game.hpp"

// Appends to `found` the games of Ubisoft Connect's machine-wide Installs key whose install
// folder is still there, each named by that folder.
void add_ubisoft_games(const Platform& machine, std::vector<InstalledGame>& found);
// Appends to `found` the games of GOG's machine-wide Games key, each named by its gameName,
// with its subkey kept as its place.
void add_gog_games(const Platform& machine, std::vector<InstalledGame>& found);

// What the report of the GOG game of subkey `subkey` uses, read now from that subkey: its
// folder "path" and the file names of "exeFile" and "exe". Nothing when the key is gone.
ReportFacts read_gog_facts(const Platform& machine, std::string_view subkey);
