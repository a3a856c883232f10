// The game list: building and sorting it, and the list screen.
#pragma once

#include <optional>
#include <vector>

#include "platform/platform.hpp"
#include "scan/installed_game.hpp"
#include "screens/game_entry.hpp"
#include "settings/companion_settings.hpp"

// One entry per game, with its rules and (when `settings` are present) its feature
// settings, sorted stably by the full lower-case form of the name. Consumes `games`.
std::vector<GameEntry> build_game_list(std::vector<InstalledGame> games,
                                       const std::optional<CompanionSettings>& settings);

// Writes the list screen, with the hint that the settings were not found when the entries
// have no feature settings; false at the first failed write.
[[nodiscard]] bool show_game_list(Output& out, const std::vector<GameEntry>& entries);
