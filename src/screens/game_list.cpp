// Building the sorted game list, and the list screen.
#include "screens/game_list.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "rules/matching.hpp"
#include "screens/style.hpp"
#include "settings/active_features.hpp"
#include "text/lower_case.hpp"
#include "text/utf.hpp"

std::vector<GameEntry> build_game_list(std::vector<InstalledGame> games,
                                       const std::optional<CompanionSettings>& settings) {
    // Each game with its sort key, the full lower-case form of its name, worked out once.
    struct Keyed {
        std::string key;
        InstalledGame game;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(games.size());
    for (InstalledGame& game : games) keyed.push_back({to_lower_full(game.name), std::move(game)});
    games = {};
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    // What the companion program does in a game depends only on its record's executables, so
    // it is worked out once for each record, in table order, and last for the games without one.
    std::vector<std::shared_ptr<const ActiveFeatures>> active_by_record;
    if (settings) {
        for (const GameRules& record : GAME_RULES)
            active_by_record.push_back(
                std::make_shared<ActiveFeatures>(evaluate_features(*settings, record.exe_names)));
        active_by_record.push_back(std::make_shared<ActiveFeatures>(evaluate_features(*settings, {})));
    }

    std::vector<GameEntry> entries;
    entries.reserve(keyed.size());
    for (Keyed& item : keyed) {
        GameEntry entry;
        entry.game = std::move(item.game);
        entry.rules_record = find_rules(entry.game.steam_app_id, entry.game.name);
        if (settings) {
            const std::size_t place = entry.rules_record != nullptr
                                          ? static_cast<std::size_t>(entry.rules_record - GAME_RULES.data())
                                          : GAME_RULES_COUNT;
            entry.active_features = active_by_record[place];
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {

// Row `place` of the list: its number, from 1, in grey and right-aligned in three columns,
// then the name made safe to print. `row` is a buffer kept from row to row.
bool write_row(Output& out, std::string& row, const std::vector<GameEntry>& entries, std::size_t place) {
    const std::string number = std::to_string(place + 1);
    row.assign("  ");
    row += GREY;
    if (number.size() < 3) row.append(3 - number.size(), ' ');
    row += number;
    row += '.';
    row += RESET;
    row += ' ';
    row += displayable(entries[place].game.name);
    row += '\n';
    return out.write(row);
}

// The empty line and the hints below the rows of a list that is not empty.
bool write_hints(Output& out, const std::vector<GameEntry>& entries, ListHint hint) {
    if (!out.write("\n")) return false;
    // The entries of one list are built from the same settings: all have feature settings, or none.
    if (!entries.front().active_features &&
        !out.write(
            styled_line(YELLOW, "Duskmere Saturation settings not found, so it shows each game's rules only."))) {
        return false;
    }
    if (hint == ListHint::None) return true;
    return out.write(styled_line(GREY, "Type a number or a name and press Enter to see what's okay. Q to quit."));
}

// The screen of a list without games: with nothing to pick, the only key left is q.
bool write_no_games(Output& out, ListHint hint) {
    if (!out.write("  No games found.\n") || !out.write("\n")) return false;
    return hint == ListHint::None || out.write(styled_line(GREY, "Type q and press Enter to quit."));
}

} // namespace

bool show_game_list(Output& out, const std::vector<GameEntry>& entries, ListHint hint) {
    if (!print_banner(out)) return false;
    if (entries.empty()) return write_no_games(out, hint);
    std::string row;
    for (std::size_t place = 0; place < entries.size(); ++place) {
        if (!write_row(out, row, entries, place)) return false;
    }
    return write_hints(out, entries, hint);
}

bool show_game_list(Output& out, const std::vector<GameEntry>& entries, std::span<const std::size_t> rows,
                    ListHint hint) {
    if (!print_banner(out)) return false;
    if (entries.empty()) return write_no_games(out, hint);
    std::string row;
    for (std::size_t place : rows) {
        if (!write_row(out, row, entries, place)) return false;
    }
    return write_hints(out, entries, hint);
}
