// The Epic Games source, and what it accepts from one launcher manifest.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "scan/installed_game.hpp"

// Appends to `found` the game of each manifest in the launcher's manifest folder under
// ProgramData that `read_epic_manifest` accepts.
void add_epic_games(const Platform& machine, std::vector<InstalledGame>& found);

// The game that the manifest `text` describes: a valid UTF-8 JSON document whose
// "AppCategories" marks a game (not an add-on or a plug-in), whose install is complete and
// which has a string "DisplayName". None for anything else.
std::optional<InstalledGame> read_epic_manifest(std::string_view text);
