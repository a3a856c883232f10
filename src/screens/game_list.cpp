// Building the sorted game list, and the list screen.
#include "screens/game_list.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "rules/matching.hpp"
#include "screens/style.hpp"
#include "settings/active_features.hpp"
#include "text/columns.hpp"
#include "text/lower_case.hpp"
#include "text/utf.hpp"

namespace {

// `a` against `b` byte by byte, as std::string compares them (as unsigned bytes, then the
// shorter first): below 0, 0 or above 0. A loop of its own, as the C run time's memcmp, which
// every comparison would call, goes a byte at a time under Wine behind a call.
int compare_bytes(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace

std::vector<GameEntry> build_game_list(std::vector<InstalledGame> games,
                                       const std::optional<CompanionSettings>& settings) {
    // Each game's sort key, the full lower-case form of its name, worked out once; the keys are
    // kept in one text and sorted beside the games' places in `games`.
    struct Keyed {
        std::size_t start;
        std::size_t size;
        std::size_t index;
    };
    std::string keys;
    std::vector<Keyed> keyed;
    keyed.reserve(games.size());
    for (std::size_t index = 0; index < games.size(); ++index) {
        const std::string_view name = games[index].name;
        const std::size_t start = keys.size();
        if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            for (char c : name) keys += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        } else {
            keys += to_lower_full(name);
        }
        keyed.push_back({start, keys.size() - start, index});
    }
    auto key_of = [&keys](const Keyed& k) { return std::string_view(keys).substr(k.start, k.size); };
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        const int compared = compare_bytes(key_of(a), key_of(b));
        return compared != 0 ? compared < 0 : a.index < b.index;
    });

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
    for (const Keyed& item : keyed) {
        GameEntry entry;
        entry.game = std::move(games[item.index]);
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
// then the name made safe to print, cut to the line's `width`. `row` is a buffer kept from row
// to row.
bool write_row(Output& out, std::string& row, const std::vector<GameEntry>& entries, std::size_t place,
               std::size_t width) {
    const std::string number = std::to_string(place + 1);
    row.assign("  ");
    row += GREY;
    if (number.size() < 3) row.append(3 - number.size(), ' ');
    row += number;
    row += '.';
    row += RESET;
    row += ' ';
    const std::string name = displayable(entries[place].game.name);
    if (width == SIZE_MAX) {
        row += name;
    } else {
        const std::size_t taken = text_columns(row);
        row += cut_to_columns(name, width > taken ? width - taken : 0);
    }
    row += '\n';
    return out.write(row);
}

constexpr std::string_view SETTINGS_NOT_FOUND =
    "Duskmere Saturation settings not found, so it shows each game's rules only.";
constexpr std::string_view KEYS_HINT = "Type a number or a name and press Enter to see what's okay. Q to quit.";

// The page line of a list whose rows `first` to `last` (from 1) of `count` are shown.
std::string page_line(std::size_t first, std::size_t last, std::size_t count) {
    return "Games " + std::to_string(first) + "-" + std::to_string(last) + " of " + std::to_string(count) +
           ". Press Enter for the next ones.";
}

// The hints below the rows of a list that is not empty, without the empty line before them.
std::vector<std::string> hint_lines(const std::vector<GameEntry>& entries, ListHint hint, std::size_t width) {
    std::vector<std::string> lines;
    // The entries of one list are built from the same settings: all have feature settings, or none.
    if (!entries.front().active_features) lines = wrapped_text("  ", YELLOW, SETTINGS_NOT_FOUND, width);
    if (hint == ListHint::Keys) {
        for (std::string& line : wrapped_text("  ", GREY, KEYS_HINT, width)) lines.push_back(std::move(line));
    }
    return lines;
}

// The empty line and the hints below the rows of a list that is not empty.
bool write_hints(Output& out, const std::vector<GameEntry>& entries, ListHint hint, std::size_t width) {
    return out.write("\n") && write_lines(out, hint_lines(entries, hint, width));
}

// The screen of a list without games: with nothing to pick, the only key left is q.
bool write_no_games(Output& out, ListHint hint, std::size_t width) {
    if (!out.write("  No games found.\n") || !out.write("\n")) return false;
    return hint == ListHint::None ||
           write_lines(out, wrapped_text("  ", GREY, "Type q and press Enter to quit.", width));
}

} // namespace

bool show_game_list(Output& out, const std::vector<GameEntry>& entries, ListHint hint, std::size_t width) {
    if (!print_banner(out)) return false;
    if (entries.empty()) return write_no_games(out, hint, width);
    std::string row;
    for (std::size_t place = 0; place < entries.size(); ++place) {
        if (!write_row(out, row, entries, place, width)) return false;
    }
    return write_hints(out, entries, hint, width);
}

bool show_game_list(Output& out, const std::vector<GameEntry>& entries, std::span<const std::size_t> rows,
                    ListHint hint) {
    if (!print_banner(out)) return false;
    if (entries.empty()) return write_no_games(out, hint, SIZE_MAX);
    std::string row;
    for (std::size_t place : rows) {
        if (!write_row(out, row, entries, place, SIZE_MAX)) return false;
    }
    return write_hints(out, entries, hint, SIZE_MAX);
}

ListPage fit_list_page(const std::vector<GameEntry>& entries, std::size_t count, std::size_t first,
                       const std::optional<std::string>& message, const std::optional<WindowSize>& window) {
    ListPage page;
    page.width = line_width(window);
    page.first = first < count ? first : 0;
    page.count = count - page.first;
    if (!window || entries.empty() || count == 0) return page;

    constexpr std::size_t PROMPT_LINES = 2;
    std::size_t below = 1 + hint_lines(entries, ListHint::Keys, page.width).size() + PROMPT_LINES;
    if (message) below += wrapped_text("  ", YELLOW, *message, page.width).size();
    if (BANNER_LINES + count + below <= window->rows) {
        page.first = 0;
        page.count = count;
        return page;
    }

    // The widest page line this list can have, so that every page takes the same rows.
    below += wrapped_text("  ", GREY, page_line(count, count, count), page.width).size();
    const std::size_t room = window->rows > below ? window->rows - below : 0;
    page.paged = true;
    page.banner = room >= BANNER_LINES + 1;
    const std::size_t per_page = std::max<std::size_t>(page.banner ? room - BANNER_LINES : room, 1);
    page.count = std::min(per_page, count - page.first);
    return page;
}

bool show_list_page(Output& out, const std::vector<GameEntry>& entries, std::span<const std::size_t> rows,
                    const ListPage& page, const std::optional<std::string>& message) {
    if (page.banner && !print_banner(out)) return false;
    if (entries.empty()) {
        if (!write_no_games(out, ListHint::Keys, page.width)) return false;
    } else {
        const std::size_t count = rows.empty() ? entries.size() : rows.size();
        std::string row;
        for (std::size_t at = page.first; at < page.first + page.count && at < count; ++at) {
            if (!write_row(out, row, entries, rows.empty() ? at : rows[at], page.width)) return false;
        }
        if (!out.write("\n")) return false;
        if (page.paged &&
            !write_lines(
                out, wrapped_text("  ", GREY, page_line(page.first + 1, page.first + page.count, count), page.width))) {
            return false;
        }
        if (!write_lines(out, hint_lines(entries, ListHint::Keys, page.width))) return false;
    }
    return !message || write_lines(out, wrapped_text("  ", YELLOW, *message, page.width));
}
