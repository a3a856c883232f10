// Fuzzes the reading of the player's input: the lines of standard input, list numbers, and
// the interactive loop driven by them.
//
// The input is split into lines as standard input gives them (each with its line feed).
// A line read is none exactly when it is empty or not valid UTF-8; otherwise it is the line
// without its White_Space at both ends, which is then at neither end. A list number is one
// optional '+' and ASCII digits within 64 bits, and a parsed number reads the same from its
// decimal form, with a '+' or with a leading zero. Over two games, a search finds each game at
// most once, in list order unless by a slip, with a tier exactly when it finds one, and it finds
// one whenever a name holds the letters and digits of a line of ASCII. The loop reads exactly
// the lines up to the first "q"/"Q", end of input or invalid line (both prompts take the same
// lines), shows the pick message once per number outside 1 to 2 and per name that the search
// finds in neither game, the several-matches message once per text it finds in both, and one
// report per number from 1 to 2 and per text it finds in one game.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_check.hpp"
#include "main/interactive_loop.hpp"
#include "screens/game_list.hpp"
#include "screens/game_search.hpp"
#include "support/fake_machine.hpp"
#include "text/decimal.hpp"

namespace {

constexpr std::string_view UINT64_MAX_TEXT = "18446744073709551615";

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t line_feed = text.find('\n', start);
        std::size_t end = line_feed == std::string_view::npos ? text.size() : line_feed + 1;
        lines.emplace_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// The line as the loop should see it: none when empty or not UTF-8, else trimmed.
std::optional<std::string> expected_line(std::string_view line) {
    if (line.empty()) return std::nullopt;
    std::optional<std::vector<char32_t>> scalars = ref::decode_utf8(line);
    if (!scalars) return std::nullopt;
    std::size_t first = 0;
    std::size_t last = scalars->size();
    while (first < last && ref::white_space((*scalars)[first])) ++first;
    while (last > first && ref::white_space((*scalars)[last - 1])) --last;
    return ref::encode_utf8(std::vector<char32_t>(scalars->begin() + static_cast<std::ptrdiff_t>(first),
                                                  scalars->begin() + static_cast<std::ptrdiff_t>(last)));
}

void check_list_number(std::string_view text) {
    const std::optional<std::uint64_t> number = parse_decimal(text);
    FUZZ_CHECK(number == ref::parse_decimal(text, UINT64_MAX_TEXT),
               "a list number is an optional '+' and digits, within 64 bits");
    if (!number) {
        FUZZ_CHECK(!parse_decimal(" " + std::string(text)), "text that begins with a space is no list number");
        return;
    }
    const std::string decimal = std::to_string(*number);
    FUZZ_CHECK(parse_decimal(decimal) == number, "a number reads the same from its decimal form");
    FUZZ_CHECK(parse_decimal("+" + decimal) == number, "and with a '+' before it");
    FUZZ_CHECK(parse_decimal("0" + decimal) == number, "and with a leading zero");
    FUZZ_CHECK(!parse_decimal(decimal + " ") && !parse_decimal("-" + decimal) && !parse_decimal("++" + decimal),
               "a number with a space after it, a minus sign or two plus signs is none");
}

// Whether a name of the two games, "Alpha" and "Beta", holds the letters and digits of `line`,
// a line of ASCII: its letters lowered and its digits, all of them, in order.
bool held_by_a_name(std::string_view line) {
    std::string key;
    for (char c : line) {
        if (c >= 'A' && c <= 'Z') key += static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
    }
    if (key.empty()) return false;
    return std::string_view("alpha").find(key) != std::string_view::npos ||
           std::string_view("beta").find(key) != std::string_view::npos;
}

// How many of the `entries` the search text `line` finds, checked against what any search gives.
std::size_t games_found(const std::vector<GameEntry>& entries, std::string_view line) {
    const FoundGames found = find_games_by_name(entries, line);
    FUZZ_CHECK(found.tier.has_value() == !found.places.empty(), "a search has a tier exactly when it finds a game");
    FUZZ_CHECK(found.places.size() <= entries.size(), "a search finds each game at most once");
    for (std::size_t k = 0; k < found.places.size(); ++k) {
        FUZZ_CHECK(found.places[k] < entries.size(), "a search finds games of the list");
        for (std::size_t before = 0; before < k; ++before) {
            FUZZ_CHECK(found.places[before] != found.places[k], "a search finds each game once");
            FUZZ_CHECK(found.tier == SearchTier::Slip || found.places[before] < found.places[k],
                       "by words and inside the name, in list order");
        }
    }
    const bool ascii =
        std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && held_by_a_name(line)) FUZZ_CHECK(!found.places.empty(), "a text a name holds finds a game");
    return found.places.size();
}

std::size_t occurrences(std::string_view text, std::string_view piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz_text(data, size);
    const std::vector<std::string> lines = split_lines(text);

    ScriptInput input(lines);
    for (const std::string& raw : lines) {
        const std::optional<std::string> line = read_input_line(input);
        FUZZ_CHECK(line == expected_line(raw), "a line is none when empty or not UTF-8, else it is trimmed");
        check_list_number(raw);
        if (!line) continue;
        if (!line->empty()) {
            std::optional<std::vector<char32_t>> scalars = ref::decode_utf8(*line);
            FUZZ_CHECK(scalars && !ref::white_space(scalars->front()) && !ref::white_space(scalars->back()),
                       "a trimmed line has no White_Space at either end");
        }
        check_list_number(*line);
    }
    FUZZ_CHECK(!read_input_line(input), "after the last line comes end of input");

    // The loop over two games, against its transition table.
    static std::vector<GameEntry> entries = [] {
        std::vector<InstalledGame> games{{"Alpha", std::nullopt, SOURCE_GOG}, {"Beta", std::nullopt, SOURCE_GOG}};
        return build_game_list(std::move(games), std::nullopt);
    }();
    std::size_t reads = 0;
    std::size_t picks = 0;
    std::size_t several = 0;
    std::size_t reports = 0;
    for (std::size_t next = 0;;) {
        ++reads;
        const std::optional<std::string> line = next < lines.size() ? expected_line(lines[next++]) : std::nullopt;
        if (!line || *line == "q" || *line == "Q") break;
        if (line->empty()) continue;
        const std::optional<std::uint64_t> number = ref::parse_decimal(*line, UINT64_MAX_TEXT);
        // A number outside the list is searched as a name, as any other text.
        const bool row = number && *number >= 1 && *number <= entries.size();
        const std::size_t holding = row ? 0 : games_found(entries, *line);
        if (row || holding == 1) {
            ++reports;
        } else if (holding == 2) {
            ++several;
        } else {
            ++picks;
        }
    }
    FakeMachine machine;
    machine.input = ScriptInput(lines);
    run_interactive_loop(machine.platform, entries, std::nullopt, false);
    // The messages end in the reset, which a typed line cannot hold: its escapes are shown mended.
    FUZZ_CHECK(machine.input.reads == reads, "the loop reads the lines its transitions take, and no more");
    FUZZ_CHECK(occurrences(machine.output.text, "Pick a number from 1 to 2.\x1b[0m") == picks,
               "the pick message is shown once for each number outside the list and each name that finds no game");
    FUZZ_CHECK(occurrences(machine.output.text, "Press Enter to see them all.\x1b[0m") == several,
               "the several-matches message is shown once for each text that finds both games");
    FUZZ_CHECK(occurrences(machine.output.text,
                           "Press Enter for the whole list, or type a number or a name. Q to quit.\x1b[0m") == reports,
               "one report for each number from 1 to 2 and each text that finds one game");
    return 0;
}
