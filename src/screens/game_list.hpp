// The game list: building and sorting it, finding games in it by name, and the list screen.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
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
// have no feature settings, and ending as `hint` says; false at the first failed write.
[[nodiscard]] bool show_game_list(Output& out, const std::vector<GameEntry>& entries, ListHint hint);

// The same screen with only the rows at the places `rows` (from 0, ascending) of `entries`,
// each with its number in the whole list; false at the first failed write.
[[nodiscard]] bool show_game_list(Output& out, const std::vector<GameEntry>& entries, std::span<const std::size_t> rows,
                                  ListHint hint);

// Whether the game name `name` holds the non-empty search text `search`: compared on their
// ASCII letters and digits (`normalise_name`) when `search` has one, so that "counter strike"
// finds "Counter-Strike 2"; otherwise on their full lower-case forms, so that a text in another
// script finds its game.
bool name_holds(std::string_view name, std::string_view search);

// The short form players give `name`: its words (split at White_Space and at - : _ / . ( ) [ ]
// , & +) each give their first ASCII letter or digit, lower-cased, or all their digits when
// their ASCII letters and digits are all digits; a word with none gives nothing. So
// "Counter-Strike 2" gives "cs2" and "Cyberpunk 2077" "c2077".
std::string name_initials(std::string_view name);

// Whether `search` is a short form of `name`: its ASCII letters and digits (`normalise_name`),
// at least two of them, begin the name's initials (`name_initials`), so that "gta" finds
// "Grand Theft Auto V".
bool initials_match(std::string_view name, std::string_view search);

// The places (from 0, in list order) of the entries whose name holds `search` (`name_holds`)
// or begins with it by initials (`initials_match`), each once.
std::vector<std::size_t> find_games_by_name(const std::vector<GameEntry>& entries, std::string_view search);
