// The choice of the run's mode, and whole runs.
#include "main/run.hpp"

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

TEST(RunMode, ChoosesTheModeFromTheArguments) {
    const std::vector<GameEntry> entries = three_games();
    StringOutput list;
    ASSERT_TRUE(show_game_list(list, entries));
    auto report = [&](std::size_t i) {
        StringOutput out;
        EXPECT_TRUE(show_report(out, entries[i], false));
        return out.text;
    };
    const std::string loop = T_CLEAR + list.text + "\n  > ";

    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {{"checker.exe", "--list"}, list.text},
        {{"checker.exe", "--game", "2", "--list"}, list.text},
        {{"checker.exe", "--list", "--game", "2"}, list.text},
        {{"--list"}, list.text}, // the program path is searched too
        {{"checker.exe", "--game", "3"}, report(2)},
        {{"checker.exe", "--game", "+3"}, report(2)},
        {{"checker.exe", "--game", "03"}, report(2)},
        {{"checker.exe", "--game", "1", "--game", "x"}, report(0)},
        {{"checker.exe", "--game", "0"}, ""},
        {{"checker.exe", "--game", "4"}, ""},
        {{"checker.exe", "--game", "18446744073709551615"}, ""},
        {{"checker.exe"}, loop},
        {{"checker.exe", "--game"}, loop},
        {{"checker.exe", "--game", "abc", "--game", "2"}, loop},
        {{"checker.exe", "--game", " 2"}, loop},
        {{"checker.exe", "--game", "-1"}, loop},
        {{"checker.exe", "--game", "+"}, loop},
        {{"checker.exe", "--game=2"}, loop},
        {{"checker.exe", "--LIST"}, loop},
        {{"checker.exe", "2", "--game"}, loop},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.arguments) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        FakeMachine machine;
        run_mode(machine.platform, c.arguments, entries, false);
        EXPECT_EQ(machine.output.text, c.expected);
    }
}

// A whole run over a machine with one GOG game: the emoji flag and the settings reach the screens.
TEST(RunProgram, EmojiFromTheEnvironmentOrTheOptionAndSettingsFromAppData) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::optional<std::string> wt_session;
        bool settings_file;
        bool emoji;
        bool list;
    };
    const Case cases[] = {
        {"plain console", {"checker.exe", "--game", "1"}, std::nullopt, false, false, false},
        {"--emoji", {"checker.exe", "--game", "1", "--emoji"}, std::nullopt, false, true, false},
        {"--Emoji is no option", {"checker.exe", "--game", "1", "--Emoji"}, std::nullopt, false, false, false},
        {"WT_SESSION set but empty", {"checker.exe", "--game", "1"}, "", false, true, false},
        {"list with settings", {"checker.exe", "--list"}, std::nullopt, true, false, true},
        {"list without settings", {"checker.exe", "--list"}, std::nullopt, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMachine machine{{"APPDATA", "C:\\Users\\p\\AppData\\Roaming"}};
        if (c.wt_session) machine.environment.values["WT_SESSION"] = *c.wt_session;
        if (c.settings_file) {
            machine.files.add_file("C:\\Users\\p\\AppData\\Roaming\\Duskmere Saturation\\config.json", "{}\n");
        }
        machine.registry.set_string(FakeRegistry::Tree::Machine32, "SOFTWARE\\GOG.com\\Games\\1", "gameName", "Gamma");

        EXPECT_EQ(run_program(machine.platform, c.arguments), 0);

        std::vector<GameEntry> expected_entries =
            build_game_list({{"Gamma", std::nullopt, SOURCE_GOG}},
                            c.settings_file ? std::optional<CompanionSettings>(CompanionSettings{}) : std::nullopt);
        StringOutput expected;
        if (c.list) {
            ASSERT_TRUE(show_game_list(expected, expected_entries));
        } else {
            ASSERT_TRUE(show_report(expected, expected_entries[0], c.emoji));
        }
        EXPECT_EQ(machine.output.text, expected.text);
        // The label mode is visible in the legend of a report.
        if (!c.list) {
            EXPECT_EQ(machine.output.text.find("\u2705 low risk") != std::string::npos, c.emoji);
        }
        EXPECT_EQ(machine.registry.open_handles(), 0);
    }
}

} // namespace
