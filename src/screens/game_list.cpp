// Building the sorted game list, finding games in it by name, and the list screen.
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
#include "text/utf8_decode.hpp"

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

// A search text in the forms names are compared with (see `name_holds` and `initials_match`).
struct SearchKey {
    bool by_letters_and_digits;
    std::string key;
    // The key when it can be a short form (two ASCII letters or digits or more), else empty.
    std::string initials;
};

SearchKey search_key(std::string_view search) {
    std::string letters_and_digits = normalise_name(search);
    if (letters_and_digits.empty()) return {false, to_lower_full(search), {}};
    std::string initials = letters_and_digits.size() >= 2 ? letters_and_digits : std::string();
    return {true, std::move(letters_and_digits), std::move(initials)};
}

bool holds(std::string_view name, const SearchKey& search) {
    const std::string compared = search.by_letters_and_digits ? normalise_name(name) : to_lower_full(name);
    return compared.find(search.key) != std::string::npos;
}

bool begins_initials(std::string_view name, const SearchKey& search) {
    return !search.initials.empty() && name_initials(name).starts_with(search.initials);
}

// Whether the character `c` ends a word of a name for its initials.
bool splits_words(char32_t c) {
    switch (c) {
    case '-':
    case ':':
    case '_':
    case '/':
    case '.':
    case '(':
    case ')':
    case '[':
    case ']':
    case ',':
    case '&':
    case '+': return true;
    default: return is_white_space(c);
    }
}

// What one word gives the initials (see `name_initials`).
void append_word_initial(std::string& initials, std::string_view word) {
    const std::string letters_and_digits = normalise_name(word);
    if (letters_and_digits.empty()) return;
    const bool all_digits =
        std::all_of(letters_and_digits.begin(), letters_and_digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (all_digits) {
        initials += letters_and_digits;
    } else {
        initials += letters_and_digits.front();
    }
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

bool name_holds(std::string_view name, std::string_view search) { return holds(name, search_key(search)); }

std::string name_initials(std::string_view name) {
    std::string initials;
    std::size_t word_start = 0;
    std::size_t at = 0;
    while (at < name.size()) {
        // An ill-formed byte is part of a word, as any character that splits nothing.
        const Utf8Step step = decode_utf8(name, at);
        if (step.valid && splits_words(step.code_point)) {
            append_word_initial(initials, name.substr(word_start, at - word_start));
            word_start = at + step.length;
        }
        at += step.length;
    }
    append_word_initial(initials, name.substr(word_start));
    return initials;
}

bool initials_match(std::string_view name, std::string_view search) {
    return begins_initials(name, search_key(search));
}

std::vector<std::size_t> find_games_by_name(const std::vector<GameEntry>& entries, std::string_view search) {
    const SearchKey key = search_key(search);
    std::vector<std::size_t> found;
    for (std::size_t place = 0; place < entries.size(); ++place) {
        const std::string_view name = entries[place].game.name;
        if (holds(name, key) || begins_initials(name, key)) found.push_back(place);
    }
    return found;
}
