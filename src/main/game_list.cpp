// Building the sorted game list, and the list screen.
#include "main/game_list.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/style.hpp"
#include "rules/matching.hpp"
#include "settings/active_features.hpp"
#include "text/lower_case.hpp"
#include "text/utf.hpp"

std::vector<GameEntry> build_game_list(std::vector<InstalledGame> games,
                                       const std::optional<CompanionSettings>& settings) {
    std::vector<GameEntry> entries;
    entries.reserve(games.size());
    // The sort keys, end to end in one text: one block instead of one per name.
    std::string key_text;
    std::vector<std::size_t> key_ends;
    key_ends.reserve(games.size());
    std::size_t name_bytes = 0;
    for (const InstalledGame& game : games) name_bytes += game.name.size();
    key_text.reserve(name_bytes); // lower-casing keeps the length of nearly every name
    // What the companion program does depends only on the settings and the record's exe
    // names, so it is worked out once per record (and once for the games without one): a
    // settings file with many per-game looks would otherwise be walked once per game.
    std::map<const GameRules*, ActiveFeatures> active_by_record;
    for (InstalledGame& game : games) {
        GameEntry entry;
        entry.rules_record = find_rules(game);
        entry.rules = entry.rules_record != nullptr ? entry.rules_record->rules : GENERAL_RULES;
        if (settings) {
            auto [known, inserted] = active_by_record.try_emplace(entry.rules_record);
            if (inserted) {
                std::span<const std::string_view> exe_names;
                if (entry.rules_record != nullptr) exe_names = entry.rules_record->exe_names;
                known->second = evaluate_features(*settings, exe_names);
            }
            entry.feature_settings = known->second.feature_settings;
            entry.look_name = known->second.look_name;
        }
        key_text += to_lower_full(game.name);
        key_ends.push_back(key_text.size());
        entry.game = std::move(game);
        entries.push_back(std::move(entry));
    }
    games = {};
    // The entries are sorted through their positions, then moved into place along each
    // cycle of the permutation, so that no second list of entries is ever held.
    std::vector<std::uint32_t> order(entries.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    auto key = [&](std::uint32_t i) {
        const std::size_t start = i == 0 ? 0 : key_ends[i - 1];
        return std::string_view(key_text).substr(start, key_ends[i] - start);
    };
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
    key_text = {};
    key_ends = {};
    for (std::uint32_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        GameEntry held = std::move(entries[start]);
        std::uint32_t at = start;
        for (;;) {
            std::uint32_t from = order[at];
            order[at] = at;
            if (from == start) {
                entries[at] = std::move(held);
                break;
            }
            entries[at] = std::move(entries[from]);
            at = from;
        }
    }
    return entries;
}

bool show_game_list(Output& out, const std::vector<GameEntry>& entries, bool settings_found) {
    if (!print_banner(out)) return false;
    if (entries.empty()) return out.write("  No games found.\n") && out.write("\n");

    std::string row;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string number = std::to_string(i + 1);
        row.assign("  ");
        row += GREY;
        if (number.size() < 3) row.append(3 - number.size(), ' ');
        row += number;
        row += '.';
        row += RESET;
        row += ' ';
        row += displayable(entries[i].game.name);
        row += '\n';
        if (!out.write(row)) return false;
    }
    if (!out.write("\n")) return false;
    if (!settings_found) {
        std::string hint = "  ";
        hint += YELLOW;
        hint += "Duskmere Saturation settings not found, so it shows each game's rules only.";
        hint += RESET;
        hint += '\n';
        if (!out.write(hint)) return false;
    }
    std::string keys = "  ";
    keys += GREY;
    keys += "Type a number and press Enter to see what's okay. Q to quit.";
    keys += RESET;
    keys += '\n';
    return out.write(keys);
}
