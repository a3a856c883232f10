// The game list: building and sorting it, and the list screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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
// have no feature settings, and ending as `hint` says; false at the first failed write. Its lines
// take at most `width` columns: a name too wide is cut (`cut_to_columns`), a hint is wrapped.
[[nodiscard]] bool show_game_list(Output& out, const std::vector<GameEntry>& entries, ListHint hint,
                                  std::size_t width = SIZE_MAX);

// The same screen with only the rows at the places `rows` (from 0, in the order given) of
// `entries`, each with its number in the whole list; false at the first failed write.
[[nodiscard]] bool show_game_list(Output& out, const std::vector<GameEntry>& entries, std::span<const std::size_t> rows,
                                  ListHint hint);

// The part of the interactive loop's list screen that a window shows.
struct ListPage {
    // The banner is shown; it is left out first when the window is too short for it, the hints
    // and one row.
    bool banner = true;
    // The place, from 0, among the rows shown of the first row on the page, and the number of rows.
    std::size_t first = 0;
    std::size_t count = 0;
    // The rows do not all fit: the page says which it shows, and Enter shows the next ones.
    bool paged = false;
    // The columns a line may take (`line_width`).
    std::size_t width = SIZE_MAX;
};

// The page of the loop's list screen of `count` rows of `entries` (with `message` under the hints
// when it is set) that begins at row `first` (from 0; one past the last begins again at 0), in a
// window of `window` (none: the whole screen), leaving the window's last two rows for the prompt.
// A page shows one row at least, even when the window is shorter still.
ListPage fit_list_page(const std::vector<GameEntry>& entries, std::size_t count, std::size_t first,
                       const std::optional<std::string>& message, const std::optional<WindowSize>& window);

// Writes `page` of the loop's list screen: the rows at the places `rows` (from 0, ascending; all of
// `entries` when empty), each with its number in the whole list; the page line ("Games A-B of N.
// Press Enter for the next ones.") when `page` is paged; the hints with the line about the keys;
// `message` in yellow when it is set. False at the first failed write.
[[nodiscard]] bool show_list_page(Output& out, const std::vector<GameEntry>& entries, std::span<const std::size_t> rows,
                                  const ListPage& page, const std::optional<std::string>& message);
