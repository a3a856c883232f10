// The interactive loop driven by scripted input: picks by number and by name, and the
// trimming of input lines.
#include "main/interactive_loop.hpp"

#include "platform/console_screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "screens/game_list.hpp"
#include "screens/report.hpp"
#include "screens/style.hpp"
#include "support/escapes.hpp"
#include "support/fake_machine.hpp"
#include "support/screen_buffers.hpp"
#include "support/screens.hpp"

namespace {

std::vector<GameEntry> three_games() {
    std::vector<InstalledGame> games;
    for (const char* name : {"Alpha", "Beta", "Gamma"}) games.push_back({name, std::nullopt, SOURCE_GOG});
    return build_game_list(std::move(games), std::nullopt);
}

const std::string PROMPT = "\n  > ";
// After a report: what its prompt takes, then the list's own prompt form.
const std::string REPORT_PROMPT =
    "\n  " T_GREY "Press Enter for the whole list, or type a number or a name. Q to quit." T_RESET "\n\n  > ";

std::string list_of(const std::vector<GameEntry>& entries) {
    StringOutput out;
    EXPECT_TRUE(show_game_list(out, entries, ListHint::Keys));
    return T_CLEAR + out.text;
}

std::string report_of(const GameEntry& entry) {
    StringOutput out;
    EXPECT_TRUE(show_report(out, entry, false));
    return T_CLEAR + out.text + REPORT_PROMPT;
}
const std::string PICK_3 = "  " T_YELLOW "Pick a number from 1 to 3." T_RESET "\n";

std::string message(const std::string& text) { return "  " T_YELLOW + text + T_RESET "\n"; }

// What the loop writes around `screens`: into the alternate screen before the first, out of it
// right after the last bytes.
std::string in_alternate_screen(const std::string& screens) { return T_ALT_SCREEN_ON + screens + T_ALT_SCREEN_OFF; }

// Five games whose names a search tells apart, in list order.
const std::vector<std::string> FIVE_NAMES = {"Counter-Strike 2", "Counter-Strike: Source", "ELDEN RING",
                                             "Stardew Valley", "\xe5\x8e\x9f\xe7\xa5\x9e"}; // 原神

std::vector<GameEntry> five_games() {
    std::vector<InstalledGame> games;
    // Found in another order than the list's.
    for (std::size_t i : {3u, 1u, 4u, 0u, 2u}) games.push_back({FIVE_NAMES[i], std::nullopt, SOURCE_GOG});
    return build_game_list(std::move(games), std::nullopt);
}

// The list screen of the five games after the screen clear, with only the rows `numbers`.
std::string five_list(std::initializer_list<int> numbers = {1, 2, 3, 4, 5}) {
    std::string screen = T_CLEAR T_BANNER;
    for (int number : numbers) {
        screen += "  " T_GREY "  " + std::to_string(number) + "." T_RESET " " +
                  FIVE_NAMES[static_cast<std::size_t>(number - 1)] + "\n";
    }
    return screen + "\n" +
           "  " T_YELLOW "Duskmere Saturation settings not found, so it shows each game's rules only." T_RESET "\n"
           "  " T_GREY "Type a number or a name and press Enter to see what's okay. Q to quit." T_RESET "\n";
}

TEST(ReadInputLine, TrimsWhiteSpaceAndRefusesWhatIsNoText) {
    struct Case {
        std::optional<std::string> raw;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"3\n", "3"},
        {"  3 \r\n", "3"},
        {"\t+3\xe3\x80\x80\n", "+3"}, // U+3000 ideographic space
        {"\xc2\xa0q\xc2\x85\n", "q"}, // U+00A0 and U+0085
        {"3 4\n", "3 4"},             // inner space stays
        {"\n", ""},
        {"   \n", ""},
        {"last", "last"}, // end of input without a line feed
        {std::string("a\0b\n", 4), std::string("a\0b", 3)},
        {"\xff\n", std::nullopt},         // not UTF-8
        {"\xed\xa0\x80\n", std::nullopt}, // a lone surrogate from the console
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.value_or("<end>"));
        ScriptInput in(c.raw ? std::vector<std::string>{*c.raw} : std::vector<std::string>{});
        EXPECT_EQ(read_input_line(in), c.expected);
    }
}

TEST(InteractiveLoop, PicksReportsAndQuits) {
    std::vector<GameEntry> entries = three_games();
    FakeMachine machine;
    machine.input = ScriptInput({" 2 \n", "\n", "+3\n", "\n", "003\n", " \t\n", "Q\n"});
    run_interactive_loop(machine.platform, entries, std::nullopt, false);
    const std::string list = list_of(entries);
    // An empty or blank line at the report goes back to the list.
    EXPECT_EQ(machine.output.text,
              in_alternate_screen(list + PROMPT + report_of(entries[1]) + list + PROMPT + report_of(entries[2]) + list +
                                  PROMPT + report_of(entries[2]) + list + PROMPT));
    EXPECT_EQ(machine.input.reads, 7u);
}

TEST(InteractiveLoop, AnswersBadPicksWithTheMessageOnce) {
    std::vector<GameEntry> entries = three_games();
    struct Case {
        std::string line;
        std::string message;
    };
    const std::string pick = "Pick a number from 1 to 3.";
    const Case cases[] = {
        // Numbers outside the list.
        {"0\n", pick},
        {"4\n", pick},
        {"00\n", pick},
        {"18446744073709551615\n", pick},
        // Anything else is a name that no game here holds.
        {"-3\n", "No game matches \"-3\". " + pick},
        {"3.0\n", "No game matches \"3.0\". " + pick},
        {"3 4\n", "No game matches \"3 4\". " + pick},
        {"+\n", "No game matches \"+\". " + pick},
        {"quit\n", "No game matches \"quit\". " + pick},
        {"qq\n", "No game matches \"qq\". " + pick},
        {"99999999999999999999\n", "No game matches \"99999999999999999999\". " + pick},
        // A control character typed in is shown as the names' are.
        {"x\x1b[31my\n", "No game matches \"x\xef\xbf\xbd[31my\". " + pick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FakeMachine machine;
        machine.input = ScriptInput({c.line, "\n", "q \n"});
        run_interactive_loop(machine.platform, entries, std::nullopt, false);
        const std::string list = list_of(entries);
        EXPECT_EQ(machine.output.text,
                  in_alternate_screen(list + PROMPT + list + message(c.message) + PROMPT + list + PROMPT));
    }
}

TEST(InteractiveLoop, PicksByNumberOrNameAtEitherPrompt) {
    std::vector<GameEntry> entries = five_games();
    const std::string list = five_list();
    auto report = [&](std::size_t number) { return report_of(entries[number - 1]); };
    const std::string pick = "Pick a number from 1 to 5.";
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string expected;
    };
    const Case cases[] = {
        {"a number, then q at the report", {"3\n", "q\n"}, list + PROMPT + report(3)},
        {"q at the list", {"q\n"}, list + PROMPT},
        {"an empty line redraws the list", {"\n", "Q\n"}, list + PROMPT + list + PROMPT},
        {"Enter at the report goes back", {"1\n", "\n", "q\n"}, list + PROMPT + report(1) + list + PROMPT},
        {"a number at the report", {"1\n", " 4 \n", "\n"}, list + PROMPT + report(1) + report(4) + list + PROMPT},
        {"a number outside the list at the report",
         {"1\n", "6\n", "q\n"},
         list + PROMPT + report(1) + list + message(pick) + PROMPT},
        {"a search with one match", {"elden\n", "\n", "q\n"}, list + PROMPT + report(3) + list + PROMPT},
        {"a search across punctuation", {"STRIKE 2\n"}, list + PROMPT + report(1)},
        {"a search with several matches, then Enter",
         {"counter strike\n", "\n", "q\n"},
         list + PROMPT + five_list({1, 2}) +
             message("2 of 5 games match \"counter strike\". Press Enter to see them all.") + PROMPT + list + PROMPT},
        // Each row keeps its number in the whole list, and every number still means its game.
        {"several matches apart, then a number not among them",
         {" st \n", "5\n", "q\n"},
         list + PROMPT + five_list({1, 2, 4}) + message("3 of 5 games match \"st\". Press Enter to see them all.") +
             PROMPT + report(5)},
        {"q at the list of matches",
         {"counter\n", "q\n"},
         list + PROMPT + five_list({1, 2}) + message("2 of 5 games match \"counter\". Press Enter to see them all.") +
             PROMPT},
        {"a search with no match, then Enter",
         {"zelda\n", "\n", "q\n"},
         list + PROMPT + list + message("No game matches \"zelda\". " + pick) + PROMPT + list + PROMPT},
        {"a search in another script", {"\xe5\x8e\x9f\xe7\xa5\x9e\n"}, list + PROMPT + report(5)}, // 原神
        {"a search in another script with no match",
         {"\xe3\x82\xbc\xe3\x83\xab\xe3\x83\x80\n", "q\n"}, // ゼルダ
         list + PROMPT + list + message("No game matches \"\xe3\x82\xbc\xe3\x83\xab\xe3\x83\x80\". " + pick) + PROMPT},
        {"a search at the report",
         {"2\n", "counter strike\n", "stardew\n", "\n"},
         list + PROMPT + report(2) + five_list({1, 2}) +
             message("2 of 5 games match \"counter strike\". Press Enter to see them all.") + PROMPT + report(4) +
             list + PROMPT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMachine machine;
        machine.input = ScriptInput(c.lines);
        run_interactive_loop(machine.platform, entries, std::nullopt, false);
        EXPECT_EQ(machine.output.text, in_alternate_screen(c.expected));
        // Every line is read, and nothing after one that quits; else the end of input ends the loop.
        const bool quits = c.lines.back() == "q\n" || c.lines.back() == "Q\n";
        EXPECT_EQ(machine.input.reads, c.lines.size() + (quits ? 0 : 1));
    }
}

TEST(InteractiveLoop, ANumberOutsideTheListIsSearchedAsAName) {
    // Sorted: Cyberpunk 2077, Dota 2, Half-Life 2, Stardew Valley.
    std::vector<InstalledGame> games;
    for (const char* name : {"Stardew Valley", "Half-Life 2", "Cyberpunk 2077", "Dota 2"})
        games.push_back({name, std::nullopt, SOURCE_GOG});
    std::vector<GameEntry> entries = build_game_list(std::move(games), std::nullopt);
    const std::string list = list_of(entries);
    const std::string pick = message("Pick a number from 1 to 4.");
    struct Case {
        const char* line;
        std::string expected;
    };
    const Case cases[] = {
        {"2", list + PROMPT + report_of(entries[1])},
        {"2077", list + PROMPT + report_of(entries[0])},
        {"+2077", list + PROMPT + report_of(entries[0])},
        // Held inside a name, as any text: Cyberpunk 2077 holds a 0.
        {"0", list + PROMPT + report_of(entries[0])},
        // Held by no name: the pick message alone, not "No game matches".
        {"22", list + PROMPT + list + pick + PROMPT},
        {"9", list + PROMPT + list + pick + PROMPT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FakeMachine machine;
        machine.input = ScriptInput({std::string(c.line) + "\n"});
        run_interactive_loop(machine.platform, entries, std::nullopt, false);
        EXPECT_EQ(machine.output.text, in_alternate_screen(c.expected));
    }
}

TEST(InteractiveLoop, GamesFoundWithASlipAreListedClosestFirst) {
    std::vector<InstalledGame> games;
    for (const char* name : {"FINAL FANTASY XIV Online", "FINAL FANTASY X/X-2 HD Remaster", "Stardew Valley"})
        games.push_back({name, std::nullopt, SOURCE_GOG});
    std::vector<GameEntry> entries = build_game_list(std::move(games), std::nullopt);
    ASSERT_EQ(entries[0].game.name, "FINAL FANTASY X/X-2 HD Remaster");
    FakeMachine machine;
    machine.input = ScriptInput({"fantasyzi\n"});
    run_interactive_loop(machine.platform, entries, std::nullopt, false);
    // One edit from "fantasyxi", row 2, then two from "fantasyxx", row 1.
    const std::string rows = "  " T_GREY "  2." T_RESET " FINAL FANTASY XIV Online\n"
                             "  " T_GREY "  1." T_RESET " FINAL FANTASY X/X-2 HD Remaster\n";
    const std::string hints =
        "\n  " T_YELLOW "Duskmere Saturation settings not found, so it shows each game's rules only." T_RESET "\n"
        "  " T_GREY "Type a number or a name and press Enter to see what's okay. Q to quit." T_RESET "\n";
    EXPECT_EQ(machine.output.text,
              in_alternate_screen(list_of(entries) + PROMPT + T_CLEAR T_BANNER + rows + hints +
                                  message("2 of 3 games match \"fantasyzi\". Press Enter to see them all.") + PROMPT));
}

TEST(InteractiveLoop, WithNoGamesEveryLineButQOrEmptyGetsTheSameMessage) {
    std::vector<GameEntry> none;
    FakeMachine machine;
    machine.input = ScriptInput({"1\n", "0\n", "counter\n", "\xe5\x8e\x9f\n", "\n", "Q\n"});
    run_interactive_loop(machine.platform, none, std::nullopt, false);
    const std::string list =
        T_CLEAR T_BANNER "  No games found.\n\n  " T_GREY "Type q and press Enter to quit." T_RESET "\n";
    const std::string no_games = message("No games to pick from. Type q and press Enter to quit.");
    EXPECT_EQ(machine.output.text,
              in_alternate_screen(list + PROMPT + list + no_games + PROMPT + list + no_games + PROMPT + list +
                                  no_games + PROMPT + list + no_games + PROMPT + list + PROMPT));
}

// The loop started with a search text, as --game NAME starts it when several games or none match.
TEST(InteractiveLoop, StartsWithTheSearchItIsGiven) {
    std::vector<GameEntry> entries = five_games();
    struct Case {
        const char* search;
        bool no_games;
        std::string first_screen;
    };
    const Case cases[] = {
        {"counter", false, five_list({1, 2}) + message("2 of 5 games match \"counter\". Press Enter to see them all.")},
        {"zelda", false, five_list() + message("No game matches \"zelda\". Pick a number from 1 to 5.")},
        // Taken as a name, though it reads as a number: Counter-Strike 2 is the one that holds a 2.
        {"2", false, report_of(entries[0])},
        {"zelda", true,
         T_CLEAR T_BANNER "  No games found.\n\n  " T_GREY "Type q and press Enter to quit." T_RESET "\n" +
             message("No games to pick from. Type q and press Enter to quit.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        FakeMachine machine;
        std::vector<GameEntry> shown = c.no_games ? std::vector<GameEntry>{} : entries;
        run_interactive_loop(machine.platform, shown, std::nullopt, false, c.search);
        const bool report = c.first_screen.ends_with(REPORT_PROMPT);
        EXPECT_EQ(machine.output.text, in_alternate_screen(c.first_screen + (report ? "" : PROMPT)));
        EXPECT_EQ(machine.input.reads, 1u);
    }
}

TEST(InteractiveLoop, EndOfInputEndsEitherScreen) {
    std::vector<GameEntry> entries = three_games();
    {
        FakeMachine machine; // no input at all
        run_interactive_loop(machine.platform, entries, std::nullopt, false);
        EXPECT_EQ(machine.output.text, in_alternate_screen(list_of(entries) + PROMPT));
    }
    {
        FakeMachine machine;
        machine.input = ScriptInput({"1\n"});
        run_interactive_loop(machine.platform, entries, std::nullopt, false);
        EXPECT_EQ(machine.output.text, in_alternate_screen(list_of(entries) + PROMPT + report_of(entries[0])));
    }
    {
        FakeMachine machine;
        machine.input = ScriptInput({"\xff\n", "q\n"});
        run_interactive_loop(machine.platform, entries, std::nullopt, false);
        EXPECT_EQ(machine.output.text, in_alternate_screen(list_of(entries) + PROMPT));
    }
}

TEST(InteractiveLoop, FlushesBeforeEveryRead) {
    std::vector<GameEntry> entries = three_games();
    FakeMachine machine;
    machine.input = ScriptInput({"1\n", "\n", "q\n"});
    run_interactive_loop(machine.platform, entries, std::nullopt, false);
    // One flush before each of the three reads, and the last after leaving the alternate screen.
    ASSERT_EQ(machine.output.flushes.size(), 4u);
    const std::string& text = machine.output.text;
    std::size_t first_prompt = text.find(PROMPT) + PROMPT.size();
    EXPECT_EQ(machine.output.flushes[0], first_prompt);
    EXPECT_EQ(machine.output.flushes[1], text.find(REPORT_PROMPT) + REPORT_PROMPT.size());
    EXPECT_EQ(machine.output.flushes[2], text.size() - std::string(T_ALT_SCREEN_OFF).size());
    EXPECT_EQ(machine.output.flushes[3], text.size());
}

// However the loop ends, it enters the alternate screen once, before its first screen, and
// leaves it once, right after the last bytes it wrote: the prompt it waited at, with no line feed.
TEST(InteractiveLoop, RunsInTheAlternateScreenAndLeavesItOnEveryWayOut) {
    struct Case {
        const char* what;
        bool games;
        std::vector<std::string> lines;
        const char* search;
        std::string last_bytes;
    };
    const Case cases[] = {
        {"q at the list", true, {"q\n"}, "", PROMPT},
        {"Q at a report", true, {"2\n", "Q\n"}, "", REPORT_PROMPT},
        {"end of input at the list", true, {}, "", PROMPT},
        {"end of input at a report", true, {"1\n"}, "", REPORT_PROMPT},
        {"a line that is not UTF-8", true, {"\xff\n"}, "", PROMPT},
        {"end of input after a search that found one game", true, {}, "Gamma", REPORT_PROMPT},
        {"q with no games", false, {"x\n", "q\n"}, "", PROMPT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameEntry> entries = c.games ? three_games() : std::vector<GameEntry>{};
        FakeMachine machine;
        machine.input = ScriptInput(c.lines);
        run_interactive_loop(machine.platform, entries, std::nullopt, false, c.search);
        const std::string& text = machine.output.text;
        EXPECT_TRUE(text.starts_with(T_ALT_SCREEN_ON T_CLEAR T_BANNER)) << text.substr(0, 40);
        EXPECT_TRUE(text.ends_with(c.last_bytes + T_ALT_SCREEN_OFF)) << text.substr(text.size() - 40);
        EXPECT_EQ(text.find(T_ALT_SCREEN_ON, 1), std::string::npos);
        EXPECT_EQ(text.find(T_ALT_SCREEN_OFF), text.size() - std::string(T_ALT_SCREEN_OFF).size());
        // Clearing the screen never erases the scroll-back.
        EXPECT_EQ(text.find("\x1b[3J"), std::string::npos);
        EXPECT_EQ(machine.output.flushes.back(), text.size());
    }
}

TEST(InteractiveLoop, FailedWritesDoNotStopTheLoop) {
    std::vector<GameEntry> entries = three_games();
    FakeMachine machine;
    machine.input = ScriptInput({"1\n", "\n", "x\n", "q\n"});
    machine.output = FailingOutput(1);
    run_interactive_loop(machine.platform, entries, std::nullopt, false);
    EXPECT_EQ(machine.input.reads, 4u);
    EXPECT_EQ(machine.output.text, "");
}

// Standard input whose `ctrl_c_at`-th read (from 1) meets the console event instead of a line;
// otherwise it gives `lines`, then the end of input.
class InputWithConsoleEvent : public Input {
public:
    InputWithConsoleEvent(ConsoleScreen& screen, std::vector<std::string> lines, std::size_t ctrl_c_at)
        : screen_(screen), lines_(std::move(lines)), ctrl_c_at_(ctrl_c_at) {}
    std::optional<std::string> read_line() override {
        if (++reads_ == ctrl_c_at_) {
            // The handler runs while the loop waits for a line; the process then ends.
            screen_.end_on_console_event();
            return std::nullopt;
        }
        if (reads_ > lines_.size()) return std::nullopt;
        return lines_[reads_ - 1];
    }
    bool is_console() const override { return true; }

private:
    ConsoleScreen& screen_;
    std::vector<std::string> lines_;
    std::size_t ctrl_c_at_;
    std::size_t reads_ = 0;
};

// The loop on the console the program runs on: on one that refuses escapes it runs in a second
// screen buffer, which every screen clears whole and which is left for the first on every way
// out; on one that takes escapes, in the alternate screen, left after a reset on a console event.
TEST(InteractiveLoop, OnTheConsoleLeavesItsScreenOnEveryWayOut) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::size_t ctrl_c_at; // 0: none
        std::size_t screens;   // how many the loop drew
        bool reset;            // whether the console event came
    };
    const Case cases[] = {
        {"q", {"q\n"}, 0, 1, false},
        {"q after a report", {"2\n", "q\n"}, 0, 2, false},
        {"end of input", {"2\n"}, 0, 2, false},
        {"Ctrl+C at the list's prompt", {}, 1, 1, true},
        {"Ctrl+C at a report's prompt", {"2\n"}, 2, 2, true},
        {"Ctrl+C after a search", {"beta\n", "x\n"}, 3, 3, true},
    };
    for (const Case& c : cases) {
        for (ConsoleKind kind : {ConsoleKind::NoEscapes, ConsoleKind::Escapes}) {
            SCOPED_TRACE(testing::Message() << c.what << ", kind " << static_cast<int>(kind));
            std::vector<GameEntry> entries = three_games();
            FakeMachine machine;
            TranscriptOutput out;
            FakeScreenBuffers buffers(out);
            ConsoleScreen screen(kind, out, buffers);
            InputWithConsoleEvent input(screen, c.lines, c.ctrl_c_at);
            // As the run driver has it: on a console that refuses escapes, none is written.
            EscapelessOutput escapeless(screen.output(), screen);
            Output& screens = kind == ConsoleKind::NoEscapes ? static_cast<Output&>(escapeless) : screen.output();
            const Platform platform{machine.files, machine.registry, machine.environment, input, screens, screen};
            run_interactive_loop(platform, entries, std::nullopt, false);

            const std::string& text = out.text;
            auto count = [&](std::string_view what) {
                std::size_t found = 0;
                for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
                return found;
            };
            EXPECT_FALSE(buffers.in_new_buffer);
            if (kind == ConsoleKind::NoEscapes) {
                EXPECT_EQ(text.find('\x1b'), std::string::npos);
                EXPECT_TRUE(text.starts_with("<new buffer><clear buffer>\n  \xe2\x98\xbe  DUSKMERE")) << text;
                EXPECT_TRUE(text.ends_with("  > <first buffer>")) << text;
                EXPECT_EQ(count("<first buffer>"), 1u);
                EXPECT_EQ(count("<clear buffer>"), c.screens);
                // Only the loop's own buffer is blanked, and what was written went out first.
                EXPECT_EQ(count("<clear window>"), 0u);
                EXPECT_EQ(count("!>"), 0u);
            } else {
                EXPECT_TRUE(text.starts_with(T_ALT_SCREEN_ON T_CLEAR T_BANNER)) << text;
                EXPECT_TRUE(text.ends_with(c.reset ? "  > " T_RESET T_ALT_SCREEN_OFF : "  > " T_ALT_SCREEN_OFF))
                    << text;
                EXPECT_EQ(count(T_ALT_SCREEN_OFF), 1u);
                EXPECT_EQ(count(T_CLEAR), c.screens);
                EXPECT_EQ(count("<"), 0u);
            }
        }
    }
}

} // namespace

// In a console window: every screen fits it, the list and the report are shown in pages.
namespace {

// The columns a console gives the characters of the names below (a test's own count, for the
// characters these tests use): CJK, Hangul, fullwidth letters and emoji two, a combining mark
// none, a character followed by U+FE0F two; escapes none.
std::size_t columns_of(const std::string& line) {
    std::size_t columns = 0;
    std::size_t at = 0;
    while (at < line.size()) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if (byte == 0x1b) {
            at = line.find_first_of("mHJhl", at) + 1;
            continue;
        }
        std::size_t length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
        char32_t c = length == 1 ? byte : byte & (0x7fu >> length);
        for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(line[at + i]) & 0x3f);
        at += length;
        if (c >= 0x300 && c <= 0x36f) continue;
        if (c == 0xfe0f) {
            columns += 1; // the character before it is two wide, not one
            continue;
        }
        const bool wide = (c >= 0x1100 && c <= 0x115f) || (c >= 0x2e80 && c <= 0xa4cf) ||
                          (c >= 0xac00 && c <= 0xd7a3) || (c >= 0xff00 && c <= 0xff60) ||
                          (c >= 0x1f300 && c <= 0x1faff) || c == 0x2705 || c == 0x274c;
        columns += wide ? 2 : 1;
    }
    return columns;
}

// One screen of the loop's output: its lines without escapes, the last one the prompt's.
std::vector<std::string> lines_of(const std::string& screen) {
    std::vector<std::string> lines;
    std::string plain;
    for (std::size_t at = 0; at < screen.size(); ++at) {
        if (screen[at] == '\x1b') {
            at = screen.find_first_of("mHJhl", at);
            continue;
        }
        plain += screen[at];
    }
    std::size_t start = 0;
    for (std::size_t end; (end = plain.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(plain.substr(start, end - start));
    }
    lines.push_back(plain.substr(start));
    return lines;
}

// The list numbers of the rows on a list screen.
std::vector<std::size_t> numbers_on(const std::vector<std::string>& lines) {
    std::vector<std::size_t> numbers;
    for (const std::string& line : lines) {
        std::size_t at = line.find_first_not_of(' ');
        const std::size_t dot = line.find(". ", at);
        if (at == std::string::npos || dot == std::string::npos || at + 1 > dot || at > 5) continue;
        const std::string digits = line.substr(at, dot - at);
        if (digits.find_first_not_of("0123456789") == std::string::npos) numbers.push_back(std::stoul(digits));
    }
    return numbers;
}

#define TITLE_TEXT "  \xe2\x98\xbe  DUSKMERE GAME CHECKER"
#define SETTINGS_HINT_TEXT "  Duskmere Saturation settings not found, so it shows each game's rules only."
#define KEYS_HINT_TEXT "  Type a number or a name and press Enter to see what's okay. Q to quit."

// 94 games: 80 plain names and 14 of wide characters, emoji, combining marks and great length.
std::vector<std::string> names_94() {
    std::vector<std::string> names = {
        "\xe5\x8e\x9f\xe7\xa5\x9e",                                      // 原神
        "Poke\xcc\x81mon Legends",                                       // e and a combining acute
        "\xf0\x9f\x8e\xae Party Night",                                  // 🎮
        "\xe2\x9a\xa0\xef\xb8\x8f Hazard Zone",                          // ⚠️
        "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4 \xea\xb2\x8c\xec\x9e\x84", // 한국어 게임
        "\xef\xbc\xa6\xef\xbc\xb5\xef\xbc\xac\xef\xbc\xac",              // ＦＵＬＬ
        "The Extraordinarily Long and Winding Adventure of a Name That Goes On Well Past Any Window Edge",
    };
    std::string wide_long;
    for (int i = 0; i < 70; ++i) wide_long += "\xe5\x8e\x9f"; // 140 columns
    names.push_back(wide_long);
    std::string marks_long;
    for (int i = 0; i < 130; ++i) marks_long += "a\xcc\x81"; // 130 columns, 260 characters
    names.push_back(marks_long);
    std::string emoji_long;
    for (int i = 0; i < 65; ++i) emoji_long += "\xf0\x9f\x98\x80"; // 130 columns
    names.push_back(emoji_long);
    for (const char* name : {"Zeta \xe2\x9c\x85 Checked", "Omega \xe2\x9d\x8c Crossed", "Caf\xc3\xa9 Racer",
                             "Yet Another Name Long Enough To Be Cut In A Narrow Window Of Forty"}) {
        names.emplace_back(name);
    }
    for (int i = 1; names.size() < 94; ++i) names.push_back("Game " + std::to_string(100 + i));
    return names;
}

std::vector<GameEntry> games_94() {
    std::vector<InstalledGame> games;
    for (const std::string& name : names_94()) games.push_back({name, std::nullopt, SOURCE_GOG});
    return build_game_list(std::move(games), CompanionSettings{});
}

struct WindowCase {
    WindowSize window;
    bool banner; // the window has room for the banner, the hints and one row
};

// Whether every screen of `output` fits `window`: no more lines than rows (so its top line stays
// on screen), the prompt on the last, none wider than the window.
void expect_screens_fit(const std::string& output, const WindowSize& window) {
    for (const std::string& screen : screens_of(output)) {
        const std::vector<std::string> lines = lines_of(screen);
        EXPECT_LE(lines.size(), window.rows) << screen;
        EXPECT_EQ(lines.back(), "  > ") << screen;
        for (const std::string& line : lines) EXPECT_LE(columns_of(line), window.columns) << line;
    }
}

} // namespace

TEST(InteractiveLoopInAWindow, PagesTheListSoThatEnterReachesEveryNumberOncePerRound) {
    const WindowCase cases[] = {{{80, 25}, true}, {{120, 30}, true}, {{40, 10}, false}};
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.columns) + "x" + std::to_string(c.window.rows));
        std::vector<GameEntry> entries = games_94();
        FakeMachine machine;
        machine.console.window = c.window;
        machine.input = ScriptInput(std::vector<std::string>(120, "\n"));
        run_interactive_loop(machine.platform, entries, CompanionSettings{}, false);
        expect_screens_fit(machine.output.text, c.window);

        // Each page goes on from the last one's next number; after 94 comes 1 again.
        const std::vector<std::string> screens = screens_of(machine.output.text);
        ASSERT_EQ(screens.size(), 121u);
        std::size_t expected = 1;
        std::size_t rounds = 0;
        for (const std::string& screen : screens) {
            const std::vector<std::string> lines = lines_of(screen);
            const std::vector<std::size_t> numbers = numbers_on(lines);
            ASSERT_FALSE(numbers.empty()) << screen;
            for (std::size_t number : numbers) {
                ASSERT_EQ(number, expected) << screen;
                expected = expected == 94 ? 1 : expected + 1;
                if (expected == 1) ++rounds;
            }
            // The banner's title is the screen's second line when the window has room for it.
            EXPECT_EQ(lines.size() > 1 && lines[1] == TITLE_TEXT, c.banner) << screen;
            if (c.window.columns >= 80) {
                const std::string page = "  Games " + std::to_string(numbers.front()) + "-" +
                                         std::to_string(numbers.back()) + " of 94. Press Enter for the next ones.";
                EXPECT_NE(std::find(lines.begin(), lines.end(), page), lines.end()) << screen;
                EXPECT_NE(std::find(lines.begin(), lines.end(), KEYS_HINT_TEXT), lines.end()) << screen;
            }
        }
        EXPECT_GE(rounds, 1u);
    }
}

TEST(InteractiveLoopInAWindow, FirstPageOfTheListAt80x25) {
    // 25 rows: the banner (3), then the rows, then the empty line, the page line, the key hint,
    // the empty line and the prompt (5): 17 rows of games.
    std::vector<GameEntry> entries = games_94();
    FakeMachine machine;
    machine.console.window = WindowSize{80, 25};
    run_interactive_loop(machine.platform, entries, CompanionSettings{}, false);
    // The first name, 130 letters each with its combining mark, is cut to the 72 columns a row
    // has there (79, less 7 for the number): 71 letters and the ellipsis.
    std::string expected = T_CLEAR T_BANNER "  " T_GREY "  1." T_RESET " ";
    for (int i = 0; i < 71; ++i) expected += "a\xcc\x81";
    expected += "\xe2\x80\xa6\n";
    for (std::size_t number = 2; number <= 17; ++number) {
        const std::string name = entries[number - 1].game.name;
        expected += "  " T_GREY + std::string(number < 10 ? "  " : " ") + std::to_string(number) + "." T_RESET " " +
                    name + "\n";
    }
    expected += "\n  " T_GREY "Games 1-17 of 94. Press Enter for the next ones." T_RESET "\n"
                "  " T_GREY "Type a number or a name and press Enter to see what's okay. Q to quit." T_RESET "\n"
                "\n  > ";
    EXPECT_EQ(machine.output.text, in_alternate_screen(expected));
}

TEST(InteractiveLoopInAWindow, CutsNamesTooWideWithAnEllipsis) {
    std::vector<GameEntry> entries = games_94();
    FakeMachine machine;
    machine.console.window = WindowSize{40, 10};
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < 40; ++i) lines.push_back("\n");
    machine.input = ScriptInput(lines);
    run_interactive_loop(machine.platform, entries, CompanionSettings{}, false);
    // A line takes 39 columns at most (the window's last is left free), the row's number 7 of
    // them: the long name's row shows its first 31 characters and the ellipsis.
    const std::string& text = machine.output.text;
    EXPECT_NE(text.find(" The Extraordinarily Long and Wi\xe2\x80\xa6\n"), std::string::npos);
    // A name of wide characters is cut between them: 15 of them and the ellipsis.
    std::string wide_cut = " ";
    for (int i = 0; i < 15; ++i) wide_cut += "\xe5\x8e\x9f";
    EXPECT_NE(text.find(wide_cut + "\xe2\x80\xa6\n"), std::string::npos);
    EXPECT_EQ(text.find(wide_cut + "\xe5\x8e\x9f"), std::string::npos);
    // A name that fits is whole.
    EXPECT_NE(text.find(" Caf\xc3\xa9 Racer\n"), std::string::npos);
}

TEST(InteractiveLoopInAWindow, NumbersStayTheWholeListsOnEveryPage) {
    std::vector<GameEntry> entries = games_94();
    FakeMachine machine;
    machine.console.window = WindowSize{80, 25};
    // The third page shows rows 35 to 51; 90 is on none of the pages seen.
    machine.input = ScriptInput({"\n", "\n", "90\n", "40\n", "q\n"});
    run_interactive_loop(machine.platform, entries, CompanionSettings{}, false);
    const std::vector<std::string> screens = screens_of(machine.output.text);
    ASSERT_EQ(screens.size(), 5u);
    EXPECT_EQ(numbers_on(lines_of(screens[2])).front(), 35u);
    for (const auto& [screen, place] : {std::pair<std::size_t, std::size_t>{3, 89}, {4, 39}}) {
        const std::vector<std::string> lines = lines_of(screens[screen]);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "  " + entries[place].game.name), lines.end())
            << screens[screen];
    }
}

TEST(InteractiveLoopInAWindow, PagesTheGamesASearchFindsThenShowsTheWholeList) {
    std::vector<GameEntry> entries = games_94();
    FakeMachine machine;
    machine.console.window = WindowSize{80, 25};
    // "game 1" is in the 80 names "Game 101" to "Game 180": a first page of 16 (the message takes
    // a line), three of 17, a last of 13.
    machine.input = ScriptInput({"game 1\n", "\n", "\n", "\n", "\n", "\n", "\n"});
    run_interactive_loop(machine.platform, entries, CompanionSettings{}, false);
    expect_screens_fit(machine.output.text, WindowSize{80, 25});
    const std::vector<std::string> screens = screens_of(machine.output.text);
    ASSERT_EQ(screens.size(), 8u);
    std::vector<std::size_t> found;
    for (std::size_t place = 0; place < entries.size(); ++place) {
        if (entries[place].game.name.starts_with("Game 1")) found.push_back(place + 1);
    }
    ASSERT_EQ(found.size(), 80u);
    std::vector<std::size_t> shown;
    for (std::size_t i = 1; i < 6; ++i) {
        for (std::size_t number : numbers_on(lines_of(screens[i]))) shown.push_back(number);
    }
    // The numbers are the whole list's, each found game once, in list order.
    EXPECT_EQ(shown, found);
    const std::vector<std::string> first = lines_of(screens[1]);
    EXPECT_NE(std::find(first.begin(), first.end(), "  Games 1-16 of 80. Press Enter for the next ones."), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "  80 of 94 games match \"game 1\". Press Enter to see them all."),
              first.end());
    EXPECT_EQ(numbers_on(lines_of(screens[5])).size(), 13u);
    // After the last page of those found, the whole list from its top, then its second page.
    EXPECT_EQ(numbers_on(lines_of(screens[6])).front(), 1u);
    EXPECT_EQ(numbers_on(lines_of(screens[6])).size(), 17u);
    EXPECT_EQ(numbers_on(lines_of(screens[7])).front(), 18u);
}

namespace {

// A record whose six rules all need a note; two notes are too long for a line of 80 columns.
constexpr std::string_view SIX_NOTES_KEYS[] = {"aaasixnotes"};
const GameRules SIX_NOTES_RECORD{{{
                                     {Verdict::Check, "Colour changes can hide what the game shows on purpose."},
                                     {Verdict::Check, "Vivid colours are a matter of taste here."},
                                     {Verdict::Check, "Lighting up dark spots is often seen as an unfair advantage "
                                                      "by this game. Check its rules."},
                                     {Verdict::No, "Zooming past the game's own scopes is seen as an unfair "
                                                   "advantage here, so leave it off now."},
                                     {Verdict::No, "Seen as an unfair advantage in this game. Turn it off."},
                                     {Verdict::Check, "An overlay, not inside the game. Check the rules."},
                                 }},
                                 "Aaa Six Notes",
                                 SIX_NOTES_KEYS,
                                 {},
                                 {},
                                 "Easy Anti-Cheat",
                                 {}};

// The 94 games, the first of them the game of the six notes.
std::vector<GameEntry> games_with_six_notes() {
    std::vector<GameEntry> entries = games_94();
    entries.front().game.name = "Aaa Six Notes";
    entries.front().rules_record = &SIX_NOTES_RECORD;
    entries.front().active_features = nullptr;
    return entries;
}

#define SIX_NOTES_NAME "  Aaa Six Notes"

} // namespace

TEST(InteractiveLoopInAWindow, ReportWithSixNotesLeavesOutTheBannerAt80x25) {
    std::vector<GameEntry> entries = games_with_six_notes();
    FakeMachine machine;
    machine.console.window = WindowSize{80, 25};
    machine.input = ScriptInput({"1\n", "\n"});
    run_interactive_loop(machine.platform, entries, std::nullopt, false);
    expect_screens_fit(machine.output.text, WindowSize{80, 25});
    const std::vector<std::string> screens = screens_of(machine.output.text);
    ASSERT_EQ(screens.size(), 3u);
    // 21 lines of report (the two long notes take two lines each) and 4 of prompt: the whole
    // report, from the name down, without the banner.
    const std::vector<std::string> lines = lines_of(screens[1]);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], SIX_NOTES_NAME);
    EXPECT_EQ(lines[1], "  GOG \xc2\xb7 Easy Anti-Cheat");
    // A note line takes 79 columns at most, the window's last being left free.
    EXPECT_EQ(lines[8], "        Lighting up dark spots is often seen as an unfair advantage by this");
    EXPECT_EQ(lines[9], "        game. Check its rules.");
    EXPECT_EQ(lines[11], "        Zooming past the game's own scopes is seen as an unfair advantage here,");
    EXPECT_EQ(lines[12], "        so leave it off now.");
    EXPECT_EQ(lines[22], "  Press Enter for the whole list, or type a number or a name. Q to quit.");
    // Enter after the report's end: the whole list.
    EXPECT_EQ(numbers_on(lines_of(screens[2])).front(), 1u);
}

TEST(InteractiveLoopInAWindow, ReportWithSixNotesInPagesAt80x15) {
    std::vector<GameEntry> entries = games_with_six_notes();
    std::vector<std::string> whole;
    {
        // The same report in a window tall enough for it whole.
        FakeMachine machine;
        machine.console.window = WindowSize{80, 25};
        machine.input = ScriptInput({"1\n"});
        run_interactive_loop(machine.platform, entries, std::nullopt, false);
        whole = lines_of(screens_of(machine.output.text).at(1));
        whole.resize(whole.size() - 4); // the report without its prompt
    }
    FakeMachine machine;
    machine.console.window = WindowSize{80, 15};
    machine.input = ScriptInput({"1\n", "\n", "\n", "\n"});
    run_interactive_loop(machine.platform, entries, std::nullopt, false);
    expect_screens_fit(machine.output.text, WindowSize{80, 15});
    const std::vector<std::string> screens = screens_of(machine.output.text);
    ASSERT_EQ(screens.size(), 5u);

    // Two pages of 15 lines: the name on top, then 10 lines of the report's 21, then the line
    // saying Enter shows the rest and the prompt on the first, the report's own on the second.
    std::vector<std::string> shown = {SIX_NOTES_NAME};
    for (std::size_t page = 1; page <= 2; ++page) {
        std::vector<std::string> lines = lines_of(screens[page]);
        ASSERT_EQ(lines.size(), 15u) << screens[page];
        EXPECT_EQ(lines[0], SIX_NOTES_NAME) << screens[page];
        EXPECT_EQ(lines[12], page == 1 ? "  Press Enter for the rest of the report."
                                       : "  Press Enter for the whole list, or type a number or a name. Q to quit.")
            << screens[page];
        shown.insert(shown.end(), lines.begin() + 1, lines.end() - 4);
    }
    // Every line of the report shown once, in order, over the pages.
    EXPECT_EQ(shown, whole);
    // Enter after the last page: the whole list, then its second page.
    EXPECT_EQ(numbers_on(lines_of(screens[3])).front(), 1u);
    EXPECT_EQ(numbers_on(lines_of(screens[4])).front(), numbers_on(lines_of(screens[3])).back() + 1);
}

TEST(InteractiveLoopInAWindow, ANumberOrQAtAPageOfTheReportIsAnsweredAsAtItsEnd) {
    std::vector<GameEntry> entries = games_with_six_notes();
    FakeMachine machine;
    machine.console.window = WindowSize{80, 15};
    machine.input = ScriptInput({"1\n", "40\n", "1\n", "q\n", "\n"});
    run_interactive_loop(machine.platform, entries, std::nullopt, false);
    const std::vector<std::string> screens = screens_of(machine.output.text);
    ASSERT_EQ(screens.size(), 4u);
    const std::vector<std::string> report_40 = lines_of(screens[2]);
    EXPECT_NE(std::find(report_40.begin(), report_40.end(), "  " + entries[39].game.name), report_40.end());
    EXPECT_EQ(lines_of(screens[3])[0], SIX_NOTES_NAME);
    // q quit there: the last line was never read.
    EXPECT_EQ(machine.input.reads, 4u);
}

namespace {

// Enter, each time after the window has taken the next of `sizes`.
class ResizingInput : public Input {
public:
    ResizingInput(FakeConsole& console, std::vector<WindowSize> sizes) : console_(console), sizes_(std::move(sizes)) {}
    std::optional<std::string> read_line() override {
        if (next_ == sizes_.size()) return std::nullopt;
        console_.window = sizes_[next_++];
        return "\n";
    }
    bool is_console() const override { return true; }

private:
    FakeConsole& console_;
    std::vector<WindowSize> sizes_;
    std::size_t next_ = 0;
};

} // namespace

TEST(InteractiveLoopInAWindow, TakesTheWindowsSizeAtEachScreen) {
    std::vector<GameEntry> entries = games_94();
    FakeMachine machine;
    machine.console.window = WindowSize{80, 25};
    ResizingInput input(machine.console, {{120, 30}, {80, 12}});
    const Platform platform{machine.files, machine.registry, machine.environment,
                            input,         machine.output,   machine.console};
    run_interactive_loop(platform, entries, CompanionSettings{}, false);
    const std::vector<std::string> screens = screens_of(machine.output.text);
    ASSERT_EQ(screens.size(), 3u);
    // The banner and five lines below the rows leave 17 rows at 80x25, then 22 at 120x30 from
    // the next one on, then 4 at 80x12.
    const std::vector<std::pair<std::size_t, std::size_t>> pages = {{1, 17}, {18, 39}, {40, 43}};
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const std::vector<std::size_t> numbers = numbers_on(lines_of(screens[i]));
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(std::pair(numbers.front(), numbers.back()), pages[i]) << screens[i];
    }
    EXPECT_EQ(lines_of(screens.back()).size(), 12u);
}
