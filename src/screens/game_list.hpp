// The game list: building and sorting it, and the list screen.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/platform.hpp"
#include "scan/installed_game.hpp"
#include "screens/game_entry.hpp"
#include "settings/companion_settings.hpp"

// One entry per game, with its rules and (when `settings` are present) its feature
// settings, sorted stably by the full lower-case form of the name. Consumes `games`.
std::vector<GameEntry> build_game_list(std::vector<InstalledGame> games,
                                       const std::optional<CompanionSettings>& settings);

// What the list screen ends with: the line saying which keys work, for a screen that a prompt
// follows, or nothing, for the list printed once.
enum class ListHint { Keys, None };

// Writes the list screen, with the hint that the settings were not found when the entries
// have no feature settings, and ending as `hint` says; false at the first failed write.
[[nodiscard]] bool show_game_list(Output& out, const std::vector<GameEntry>& entries, ListHint hint);

// The same screen with only the rows at the places `rows` (from 0, in the order given) of
// `entries`, each with its number in the whole list; false at the first failed write.
[[nodiscard]] bool show_game_list(Output& out, const std::vector<GameEntry>& entries, std::span<const std::size_t> rows,
                                  ListHint hint);
