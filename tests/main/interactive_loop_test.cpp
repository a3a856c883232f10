// The interactive loop driven by scripted input, and the trimming of input lines.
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

std::string list_of(const std::vector<GameEntry>& entries) {
    StringOutput out;
    EXPECT_TRUE(show_game_list(out, entries));
    return T_CLEAR + out.text;
}

std::string report_of(const GameEntry& entry) {
    StringOutput out;
    EXPECT_TRUE(show_report(out, entry, false));
    return T_CLEAR + out.text + "\n  " T_GREY "Press Enter to go back." T_RESET;
}

const std::string PROMPT = "\n  > ";
const std::string PICK_3 = "  " T_YELLOW "Pick a number from 1 to 3." T_RESET "\n";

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
    machine.input = ScriptInput({" 2 \n", "q\n", "+3\n", "\n", "003\n", " \t\n", "Q\n"});
    run_interactive_loop(machine.platform, entries, false);
    const std::string list = list_of(entries);
    // "q" at the report goes back to the list; an empty or blank line there does too.
    EXPECT_EQ(machine.output.text, list + PROMPT + report_of(entries[1]) + list + PROMPT + report_of(entries[2]) +
                                       list + PROMPT + report_of(entries[2]) + list + PROMPT);
    EXPECT_EQ(machine.input.reads, 7u);
}

TEST(InteractiveLoop, AnswersBadPicksWithTheMessageOnce) {
    std::vector<GameEntry> entries = three_games();
    const std::vector<std::string> bad = {
        "0\n", "4\n", "-3\n", "3.0\n", "3 4\n", "+\n", "quit\n", "qq\n", "99999999999999999999\n"};
    for (const std::string& line : bad) {
        SCOPED_TRACE(line);
        FakeMachine machine;
        machine.input = ScriptInput({line, "\n", "q \n"});
        run_interactive_loop(machine.platform, entries, false);
        const std::string list = list_of(entries);
        EXPECT_EQ(machine.output.text, list + PROMPT + list + PICK_3 + PROMPT + list + PROMPT);
    }
}

TEST(InteractiveLoop, EndOfInputEndsEitherScreen) {
    std::vector<GameEntry> entries = three_games();
    {
        FakeMachine machine; // no input at all
        run_interactive_loop(machine.platform, entries, false);
        EXPECT_EQ(machine.output.text, list_of(entries) + PROMPT);
    }
    {
        FakeMachine machine;
        machine.input = ScriptInput({"1\n"});
        run_interactive_loop(machine.platform, entries, false);
        EXPECT_EQ(machine.output.text, list_of(entries) + PROMPT + report_of(entries[0]));
    }
    {
        FakeMachine machine;
        machine.input = ScriptInput({"\xff\n", "q\n"});
        run_interactive_loop(machine.platform, entries, false);
        EXPECT_EQ(machine.output.text, list_of(entries) + PROMPT);
    }
}

TEST(InteractiveLoop, FlushesBeforeEveryRead) {
    std::vector<GameEntry> entries = three_games();
    FakeMachine machine;
    machine.input = ScriptInput({"1\n", "\n", "q\n"});
    run_interactive_loop(machine.platform, entries, false);
    ASSERT_EQ(machine.output.flushes.size(), 3u);
    const std::string& text = machine.output.text;
    std::size_t first_prompt = text.find(PROMPT) + PROMPT.size();
    EXPECT_EQ(machine.output.flushes[0], first_prompt);
    std::size_t back =
        text.find("Press Enter to go back." T_RESET) + std::string("Press Enter to go back." T_RESET).size();
    EXPECT_EQ(machine.output.flushes[1], back);
    EXPECT_EQ(machine.output.flushes[2], text.size());
}

TEST(InteractiveLoop, FailedWritesDoNotStopTheLoop) {
    std::vector<GameEntry> entries = three_games();
    FakeMachine machine;
    machine.input = ScriptInput({"1\n", "\n", "x\n", "q\n"});
    machine.output = FailingOutput(1);
    run_interactive_loop(machine.platform, entries, false);
    EXPECT_EQ(machine.input.reads, 4u);
    EXPECT_EQ(machine.output.text, "");
}

} // namespace
