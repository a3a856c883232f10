// Fuzzes the reading of the player's input: the lines of standard input, list numbers, and
// the interactive loop driven by them.
//
// The input is split into lines as standard input gives them (each with its line feed).
// A line read is none exactly when it is empty or not valid UTF-8; otherwise it is the line
// without its White_Space at both ends, which is then at neither end. A list number is one
// optional '+' and ASCII digits within 64 bits, and a parsed number reads the same from its
// decimal form, with a '+' or with a leading zero. Over two games, the loop reads exactly the
// lines up to the first "q"/"Q", end of input or invalid line (both prompts take the same
// lines), shows the pick message once per number outside 1 to 2 and per name no game holds,
// the several-matches message once per name both games hold, and one report per number from
// 1 to 2 and per name one game holds.
#include <string>
#include <vector>

#include "fuzz_check.hpp"
#include "main/interactive_loop.hpp"
#include "screens/game_list.hpp"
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

// How many of the two games, "Alpha" and "Beta", hold the search text `line`. With an ASCII
// letter or digit in it, only its ASCII letters and digits count, lowered; without one, its
// full lower-case form would have to be part of "alpha" or "beta", and no character but those
// ASCII letters themselves lowers to one of them alone. Each name is one word, so its initials
// are one letter, which no search text of two letters or more can begin.
std::size_t games_holding(std::string_view line) {
    std::string key;
    for (char c : line) {
        if (c >= 'A' && c <= 'Z') key += static_cast<char>(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
    }
    if (key.empty()) return 0;
    return (std::string_view("alpha").find(key) != std::string_view::npos ? 1u : 0u) +
           (std::string_view("beta").find(key) != std::string_view::npos ? 1u : 0u);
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
        const std::size_t holding = number ? 0 : games_holding(*line);
        if (number ? *number >= 1 && *number <= entries.size() : holding == 1) {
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
               "the pick message is shown once for each number outside the list and each name no game holds");
    FUZZ_CHECK(occurrences(machine.output.text, "Press Enter to see them all.\x1b[0m") == several,
               "the several-matches message is shown once for each name both games hold");
    FUZZ_CHECK(occurrences(machine.output.text,
                           "Press Enter for the whole list, or type a number or a name. Q to quit.\x1b[0m") == reports,
               "one report for each number from 1 to 2 and each name one game holds");
    return 0;
}
