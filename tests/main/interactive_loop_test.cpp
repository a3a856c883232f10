// The interactive loop driven by scripted input: picks by number and by name, and the
// trimming of input lines.
#include "main/interactive_loop.hpp"

#include <gtest/gtest.h>

#include "screens/game_list.hpp"
#include "screens/report.hpp"
#include "support/escapes.hpp"
#include "support/fake_machine.hpp"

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

} // namespace
