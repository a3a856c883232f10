// The choice of the run's mode, help and version, colour, and whole runs.
#include "main/run.hpp"

#include <gtest/gtest.h>

#include "screens/game_list.hpp"
#include "screens/report.hpp"
#include "support/escapes.hpp"
#include "support/fake_machine.hpp"
#include "text/utf.hpp"

namespace {

const std::string PROMPT = "\n  > ";

std::vector<GameEntry> games_named(std::initializer_list<const char*> names) {
    std::vector<InstalledGame> games;
    for (const char* name : names) games.push_back({name, std::nullopt, SOURCE_GOG});
    return build_game_list(std::move(games), std::nullopt);
}

std::vector<GameEntry> three_games() { return games_named({"Alpha", "Beta", "Gamma"}); }

std::string joined(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments) text += "[" + a + "]";
    return text;
}

std::string report_once(const GameEntry& entry) {
    StringOutput out;
    EXPECT_TRUE(show_report(out, entry, false));
    return out.text;
}

// The loop's first screen, with only `rows` of the list when given and `message` under it,
// and then its prompt; the loop then meets the end of input. All in the alternate screen.
std::string loop_start(const std::vector<GameEntry>& entries, const std::string& message = "",
                       std::vector<std::size_t> rows = {}) {
    StringOutput list;
    EXPECT_TRUE(rows.empty() ? show_game_list(list, entries, ListHint::Keys)
                             : show_game_list(list, entries, rows, ListHint::Keys));
    return T_ALT_SCREEN_ON T_CLEAR + list.text + (message.empty() ? "" : "  " T_YELLOW + message + T_RESET "\n") +
           PROMPT + T_ALT_SCREEN_OFF;
}

struct ModeCase {
    std::vector<std::string> arguments;
    std::string expected;
    int status = 0;
    std::string errors = "";
};

// Runs each case with standard input typed at a console, or, without `console_input`, from a
// file or a pipe.
void run_mode_cases(const std::vector<GameEntry>& entries, const std::vector<ModeCase>& cases,
                    bool console_input = true) {
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        FakeMachine machine;
        machine.input.console = console_input;
        StringOutput errors;
        std::vector<GameEntry> run_entries = entries;
        EXPECT_EQ(run_mode(machine.platform, errors, c.arguments, run_entries, std::nullopt, false), c.status);
        EXPECT_EQ(machine.output.text, c.expected);
        EXPECT_EQ(errors.text, c.errors);
    }
}

TEST(RunMode, ChoosesTheModeFromTheArguments) {
    const std::vector<GameEntry> entries = three_games();
    // Printed once, the list has no line about the keys: no prompt follows.
    const std::string list_once =
        T_BANNER "  " T_GREY "  1." T_RESET " Alpha\n"
                 "  " T_GREY "  2." T_RESET " Beta\n"
                 "  " T_GREY "  3." T_RESET " Gamma\n"
                 "\n"
                 "  " T_YELLOW "Duskmere Saturation settings not found, so it shows each game's "
                 "rules only." T_RESET "\n";
    const std::string loop = loop_start(entries);
    auto no_match = [&](const std::string& text) {
        return loop_start(entries, "No game matches \"" + text + "\". Pick a number from 1 to 3.");
    };
    auto no_game = [](const std::string& number) {
        return "There is no game " + number + ": pick a number from 1 to 3.\n";
    };

    run_mode_cases(entries,
                   {
                       {{"checker.exe", "--list"}, list_once},
                       {{"checker.exe", "--game", "2", "--list"}, list_once},
                       {{"checker.exe", "--list", "--game", "2"}, list_once},
                       {{"checker.exe", "--list", "--game", "0"}, list_once},
                       {{"--list"}, list_once}, // the program path is searched too
                       {{"checker.exe", "--game", "3"}, report_once(entries[2])},
                       {{"checker.exe", "--game", "+3"}, report_once(entries[2])},
                       {{"checker.exe", "--game", "03"}, report_once(entries[2])},
                       {{"checker.exe", "--game", "1", "--game", "x"}, report_once(entries[0])},
                       // A number outside the list: a message on standard error, status 1.
                       {{"checker.exe", "--game", "0"}, "", 1, no_game("0")},
                       {{"checker.exe", "--game", "4"}, "", 1, no_game("4")},
                       {{"checker.exe", "--game", "+004"}, "", 1, no_game("4")},
                       {{"checker.exe", "--game", "18446744073709551615"}, "", 1, no_game("18446744073709551615")},
                       {{"checker.exe", "--game", "0", "--game", "1"}, "", 1, no_game("0")},
                       // No number: the loop, as it starts without options...
                       {{"checker.exe"}, loop},
                       {{"checker.exe", "--game"}, loop},
                       {{"checker.exe", "--game", ""}, loop},
                       {{"checker.exe", "--game", " \t\xe3\x80\x80"}, loop}, // blank, U+3000 too
                       {{"checker.exe", "--game=2"}, loop},
                       {{"checker.exe", "--LIST"}, loop},
                       {{"checker.exe", "2", "--game"}, loop},
                       // ... or with the search its text makes (only the first --game counts).
                       {{"checker.exe", "--game", "abc", "--game", "2"}, no_match("abc")},
                       {{"checker.exe", "--game", "-1"}, no_match("-1")},
                       {{"checker.exe", "--game", "+"}, no_match("+")},
                       {{"checker.exe", "--game", "18446744073709551616"}, no_match("18446744073709551616")},
                       // Trimmed, then a name even when it reads as a number.
                       {{"checker.exe", "--game", " 2"}, no_match("2")},
                   });
}

TEST(RunMode, GameByName) {
    // Sorted: Counter-Strike 2, Counter-Strike: Source, ELDEN RING, Stardew Valley, 原神.
    const std::vector<GameEntry> entries = games_named(
        {"Stardew Valley", "ELDEN RING", "\xe5\x8e\x9f\xe7\xa5\x9e", "Counter-Strike: Source", "Counter-Strike 2"});
    run_mode_cases(
        entries,
        {
            // One match: its report once, as for its number.
            {{"checker.exe", "--game", "elden"}, report_once(entries[2])},
            {{"checker.exe", "--game", "Elden Ring"}, report_once(entries[2])},
            {{"checker.exe", "--game", "\xe3\x80\x80\xe5\x8e\x9f\xe7\xa5\x9e "}, report_once(entries[4])},
            {{"checker.exe", "--game", " 2"}, report_once(entries[0])},
            // Several: the loop, starting with the rows found.
            {{"checker.exe", "--game", "counter strike"},
             loop_start(entries, "2 of 5 games match \"counter strike\". Press Enter to see them all.", {0, 1})},
            {{"checker.exe", "--game", "st"},
             loop_start(entries, "3 of 5 games match \"st\". Press Enter to see them all.", {0, 1, 3})},
            // None: the loop, starting with the whole list.
            {{"checker.exe", "--game", "zelda"},
             loop_start(entries, "No game matches \"zelda\". Pick a number from 1 to 5.")},
            {{"checker.exe", "--game", "x\x1b[2Jy"},
             loop_start(entries, "No game matches \"x\xef\xbf\xbd[2Jy\". Pick a number from 1 to 5.")},
            {{"checker.exe", "--game", "6"}, "", 1, "There is no game 6: pick a number from 1 to 5.\n"},
        });
}

// With input from a file or a pipe no player can pick: a name that finds no game or several is
// an error, and the several are listed once, as --list lists them. One game, a number and a
// blank name go as in a console.
TEST(RunMode, GameByNameWithoutAConsole) {
    const std::vector<GameEntry> entries = games_named(
        {"Stardew Valley", "ELDEN RING", "\xe5\x8e\x9f\xe7\xa5\x9e", "Counter-Strike: Source", "Counter-Strike 2"});
    const std::string settings_line = "\n  " T_YELLOW "Duskmere Saturation settings not found, so it shows each game's "
                                      "rules only." T_RESET "\n";
    const std::string counter_strike = T_BANNER "  " T_GREY "  1." T_RESET " Counter-Strike 2\n"
                                                "  " T_GREY "  2." T_RESET " Counter-Strike: Source\n" +
                                       settings_line;
    const std::string with_st = T_BANNER "  " T_GREY "  1." T_RESET " Counter-Strike 2\n"
                                         "  " T_GREY "  2." T_RESET " Counter-Strike: Source\n"
                                         "  " T_GREY "  4." T_RESET " Stardew Valley\n" +
                                settings_line;
    run_mode_cases(
        entries,
        {
            {{"checker.exe", "--game", "elden"}, report_once(entries[2])},
            {{"checker.exe", "--game", "3"}, report_once(entries[2])},
            {{"checker.exe", "--game", "6"}, "", 1, "There is no game 6: pick a number from 1 to 5.\n"},
            {{"checker.exe", "--game", "counter strike"},
             counter_strike,
             1,
             "2 games match \"counter strike\": add to the name, or use one of their numbers.\n"},
            {{"checker.exe", "--game", " st "},
             with_st,
             1,
             "3 games match \"st\": add to the name, or use one of their numbers.\n"},
            {{"checker.exe", "--game", "zelda"}, "", 1, "No game matches \"zelda\".\n"},
            {{"checker.exe", "--game", "x\x1b[2Jy\x07"}, "", 1, "No game matches \"x\xef\xbf\xbd[2Jy\xef\xbf\xbd\".\n"},
            // --list wins over --game, as in a console.
            {{"checker.exe", "--game", "zelda", "--list"},
             T_BANNER "  " T_GREY "  1." T_RESET " Counter-Strike 2\n"
                      "  " T_GREY "  2." T_RESET " Counter-Strike: Source\n"
                      "  " T_GREY "  3." T_RESET " ELDEN RING\n"
                      "  " T_GREY "  4." T_RESET " Stardew Valley\n"
                      "  " T_GREY "  5." T_RESET " \xe5\x8e\x9f\xe7\xa5\x9e\n" +
                 settings_line},
            // A blank name searches for nothing: the loop, which meets the end of input.
            {{"checker.exe", "--game", " "}, loop_start(entries)},
        },
        false);
    run_mode_cases({}, {{{"checker.exe", "--game", "abc"}, "", 1, "No game matches \"abc\".\n"}}, false);
}

TEST(RunMode, GameNumberOutsideTheListIsSearchedAsAName) {
    // Sorted: Cyberpunk 2077, Dota 2, Half-Life 2, Stardew Valley.
    const std::vector<GameEntry> entries = games_named({"Stardew Valley", "Half-Life 2", "Cyberpunk 2077", "Dota 2"});
    run_mode_cases(entries,
                   {
                       // A row number is a row number, even where names hold it.
                       {{"checker.exe", "--game", "2"}, report_once(entries[1])},
                       // Outside the list, a name when a game has it.
                       {{"checker.exe", "--game", "2077"}, report_once(entries[0])},
                       {{"checker.exe", "--game", "+2077"}, report_once(entries[0])},
                       {{"checker.exe", "--game", "7"}, report_once(entries[0])},
                       {{"checker.exe", "--game", "22"}, "", 1, "There is no game 22: pick a number from 1 to 4.\n"},
                   });
}

TEST(RunMode, GameWithNoGamesFound) {
    const std::string empty =
        T_CLEAR T_BANNER "  No games found.\n\n  " T_GREY "Type q and press Enter to quit." T_RESET "\n";
    const std::string no_games = "  " T_YELLOW "No games to pick from. Type q and press Enter to quit." T_RESET "\n";
    run_mode_cases(
        {}, {
                {{"checker.exe", "--game", "1"}, "", 1, "There is no game 1: no games were found.\n"},
                {{"checker.exe", "--game", "0"}, "", 1, "There is no game 0: no games were found.\n"},
                {{"checker.exe", "--game", "abc"}, T_ALT_SCREEN_ON + empty + no_games + PROMPT + T_ALT_SCREEN_OFF},
                {{"checker.exe", "--game"}, T_ALT_SCREEN_ON + empty + PROMPT + T_ALT_SCREEN_OFF},
            });
}

// A machine with one GOG game and settings, to see whether an option reads anything.
struct OneGameMachine : FakeMachine {
    OneGameMachine() : FakeMachine{{"APPDATA", "C:\\Users\\p\\AppData\\Roaming"}} {
        files.add_file("C:\\Users\\p\\AppData\\Roaming\\Duskmere Saturation\\config.json", "{}\n");
        registry.set_string(FakeRegistry::Tree::Machine32, "SOFTWARE\\GOG.com\\Games\\1", "gameName", "Gamma");
    }
    bool read_nothing() const {
        return files.reads.empty() && files.listings.empty() && files.kind_checks.empty() && registry.opens == 0;
    }
};

TEST(RunProgram, HelpInAnySpellingWinsAndReadsNothing) {
    OneGameMachine reference;
    StringOutput reference_errors;
    ASSERT_EQ(run_program(reference.platform, reference_errors, {"checker.exe", "--help"}), 0);
    const std::string help = reference.output.text;
    EXPECT_TRUE(reference.read_nothing());
    EXPECT_EQ(reference_errors.text, "");

    // Short, plain and whole: every line at most 80 columns, no escape, each option, the keys,
    // the variables read, that nothing is written, the exit statuses.
    ASSERT_FALSE(help.empty());
    EXPECT_EQ(help.back(), '\n');
    EXPECT_TRUE(is_valid_utf8(help));
    EXPECT_EQ(help.find('\x1b'), std::string::npos);
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        const std::string line = help.substr(start, end - start);
        EXPECT_LE(count_scalars(line), 80u) << line;
        EXPECT_TRUE(line.empty() || line.starts_with("  ")) << line;
        start = end + 1;
    }
    for (const char* told :
         {"--list", "--game NUMBER", "--game NAME", "--emoji", "--help", "-h", "-?", "/?", "--version",
          "type q and press Enter to quit", "short name", "WT_SESSION", "NO_COLOR", "APPDATA", "ProgramData",
          "writes no file", "Exit status: 0", "1 when --game", "2 for an unknown option"}) {
        EXPECT_NE(help.find(told), std::string::npos) << told;
    }

    const std::vector<std::vector<std::string>> asking = {
        {"checker.exe", "-h"},
        {"checker.exe", "-?"},
        {"checker.exe", "/?"},
        {"--help"},
        {"checker.exe", "--list", "--help"},
        {"checker.exe", "--game", "1", "-h"},
        {"checker.exe", "--version", "/?"},
        {"checker.exe", "--game", "--help"},
    };
    for (const std::vector<std::string>& arguments : asking) {
        SCOPED_TRACE(joined(arguments));
        OneGameMachine machine;
        StringOutput errors;
        EXPECT_EQ(run_program(machine.platform, errors, arguments), 0);
        EXPECT_EQ(machine.output.text, help);
        EXPECT_TRUE(machine.read_nothing());
    }
}

// An argument that is no option stops the run before anything is read: exit status 2, one line
// on standard error, nothing on standard output. Help still wins over it; it wins over the rest.
TEST(RunProgram, UnknownArgumentIsAnErrorBeforeAnything) {
    struct Case {
        std::vector<std::string> arguments;
        std::string shown; // the argument as the message shows it
    };
    const Case cases[] = {
        // Other spellings of the options.
        {{"checker.exe", "--bogus"}, "--bogus"},
        {{"checker.exe", "/list"}, "/list"},
        {{"checker.exe", "-list"}, "-list"},
        {{"checker.exe", "--LIST"}, "--LIST"},
        {{"checker.exe", "--game=3"}, "--game=3"},
        {{"checker.exe", "--Emoji", "--game", "1"}, "--Emoji"},
        {{"checker.exe", "--HELP"}, "--HELP"},
        {{"checker.exe", "-help"}, "-help"},
        {{"checker.exe", "-H"}, "-H"},
        {{"checker.exe", "/h"}, "/h"},
        {{"checker.exe", "/?x"}, "/?x"},
        {{"checker.exe", "--help=1"}, "--help=1"},
        {{"checker.exe", "help"}, "help"},
        {{"checker.exe", ""}, ""},
        {{"checker.exe", " --list"}, " --list"},
        // A value without its option, and the first of several unknown ones.
        {{"checker.exe", "3"}, "3"},
        {{"checker.exe", "--list", "x", "--y"}, "x"},
        // After the value of --game, what looks like an option is judged as one.
        {{"checker.exe", "--game", "ELDEN", "-RING"}, "-RING"},
        {{"checker.exe", "--game", "ELDEN", "/RING"}, "/RING"},
        {{"checker.exe", "--game", "ELDEN", "--list", "RING"}, "RING"},
        // This error comes before --version, --list and --game.
        {{"checker.exe", "--version", "--bogus"}, "--bogus"},
        {{"checker.exe", "--list", "--bogus"}, "--bogus"},
        {{"checker.exe", "--bogus", "--game", "1"}, "--bogus"},
        // Control characters are shown as names' are, and so is what is not UTF-8.
        {{"checker.exe", "x\x1b[2Jy\x07"}, "x\xef\xbf\xbd[2Jy\xef\xbf\xbd"},
        {{"checker.exe", "\xc2\x9b"
                         "1m"},
         "\xef\xbf\xbd"
         "1m"}, // U+009B
        {{"checker.exe", "caf\xc3\xa9"}, "caf\xc3\xa9"},
        {{"checker.exe", "a\xff"
                         "b"},
         "a\xef\xbf\xbd"
         "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        OneGameMachine machine;
        StringOutput errors;
        EXPECT_EQ(run_program(machine.platform, errors, c.arguments), 2);
        EXPECT_EQ(machine.output.text, "");
        EXPECT_EQ(errors.text, "Unknown option \"" + c.shown + "\". Run with --help to see the options.\n");
        EXPECT_TRUE(machine.read_nothing());
    }

    // Help beside an unknown argument, before or after it, is still help.
    OneGameMachine reference;
    StringOutput reference_errors;
    ASSERT_EQ(run_program(reference.platform, reference_errors, {"checker.exe", "--help"}), 0);
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"checker.exe", "--bogus", "--help"}, {"checker.exe", "/?", "--LIST"}, {"checker.exe", "", "-h"}}) {
        SCOPED_TRACE(joined(arguments));
        OneGameMachine machine;
        StringOutput errors;
        EXPECT_EQ(run_program(machine.platform, errors, arguments), 0);
        EXPECT_EQ(machine.output.text, reference.output.text);
        EXPECT_EQ(errors.text, "");
    }

    // Whatever follows the first --game is its value, even when it reads as an option or is
    // empty: a name to search for (none found here, with input from a pipe), or an option that
    // still counts as one.
    struct Valued {
        std::vector<std::string> arguments;
        int status;
        std::string in_output;
        std::string errors;
    };
    const Valued valued[] = {
        {{"checker.exe", "--game", "--bogus"}, 1, "", "No game matches \"--bogus\".\n"},
        {{"checker.exe", "--game", "--LIST"}, 1, "", "No game matches \"--LIST\".\n"},
        {{"checker.exe", "--game", "/list"}, 1, "", "No game matches \"/list\".\n"},
        // "game" is one slip from "Gamma".
        {{"checker.exe", "--game", "--game"}, 0, "  " T_BOLD "Gamma" T_RESET "\n", ""},
        {{"checker.exe", "--game", "", "--list"}, 0, "  1." T_RESET " Gamma\n", ""},
        {{"checker.exe", "--game", "--list"}, 0, "  1." T_RESET " Gamma\n", ""},
        {{"checker.exe", "--game", "gam", "--emoji"}, 0, "  " T_BOLD "Gamma" T_RESET "\n", ""},
        {{"checker.exe", "--emoji", "--game", "1", "--list"}, 0, "  1." T_RESET " Gamma\n", ""},
    };
    for (const Valued& v : valued) {
        SCOPED_TRACE(joined(v.arguments));
        OneGameMachine machine;
        StringOutput errors;
        EXPECT_EQ(run_program(machine.platform, errors, v.arguments), v.status);
        if (v.in_output.empty()) {
            EXPECT_EQ(machine.output.text, "");
        } else {
            EXPECT_NE(machine.output.text.find(v.in_output), std::string::npos) << machine.output.text;
        }
        EXPECT_EQ(errors.text, v.errors);
    }
}

// A --game that cannot be what was meant stops the run before anything is read: exit status 2,
// one line on standard error, nothing on standard output. The checks come in this order: a
// second --game, a --game with no value, a name of several words, any other unknown argument.
// Help still wins over all of them.
TEST(RunProgram, GameOptionErrorsBeforeAnything) {
    const std::string twice = "The option --game is given twice. Run with --help to see the options.\n";
    const std::string no_value = "The option --game needs a number or a name. Run with --help to see the options.\n";
    auto words = [](const std::string& first, const std::string& name) {
        return "Unknown option \"" + first + "\". A name of several words goes in quotes: --game \"" + name + "\".\n";
    };
    struct Case {
        std::vector<std::string> arguments;
        std::string errors;
    };
    const Case cases[] = {
        // A second --game anywhere, whatever else is wrong.
        {{"checker.exe", "--game", "3", "--game", "4"}, twice},
        {{"checker.exe", "--game", "a", "--game", "b"}, twice},
        {{"checker.exe", "--game", "1", "--list", "--game"}, twice},
        {{"checker.exe", "--game", "--game", "x", "--game"}, twice},
        {{"checker.exe", "--bogus", "--game", "1", "--game", "2"}, twice},
        {{"checker.exe", "--game", "ELDEN", "RING", "--game", "x"}, twice},
        {{"checker.exe", "--version", "--game", "1", "--game", "1"}, twice},
        // --game as the last argument.
        {{"checker.exe", "--game"}, no_value},
        {{"checker.exe", "2", "--game"}, no_value},
        {{"checker.exe", "--bogus", "--game"}, no_value},
        {{"checker.exe", "--version", "--list", "--game"}, no_value},
        // Words after the value that are no option: the first one named, and every word up to
        // the next argument that looks like an option, joined by one space, in quotes.
        {{"checker.exe", "--game", "ELDEN", "RING"}, words("RING", "ELDEN RING")},
        {{"checker.exe", "--game", "the", "elder", "scrolls", "--list", "x"}, words("elder", "the elder scrolls")},
        {{"checker.exe", "x", "--game", "ELDEN", "RING"}, words("RING", "ELDEN RING")},
        {{"checker.exe", "--game", "--game", "x"}, words("x", "--game x")},
        {{"checker.exe", "--game", "a\x07", "b\x1b[2J", "--version"},
         words("b\xef\xbf\xbd[2J", "a\xef\xbf\xbd b\xef\xbf\xbd[2J")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        OneGameMachine machine;
        StringOutput errors;
        EXPECT_EQ(run_program(machine.platform, errors, c.arguments), 2);
        EXPECT_EQ(machine.output.text, "");
        EXPECT_EQ(errors.text, c.errors);
        EXPECT_TRUE(machine.read_nothing());
    }

    OneGameMachine reference;
    StringOutput reference_errors;
    ASSERT_EQ(run_program(reference.platform, reference_errors, {"checker.exe", "--help"}), 0);
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"checker.exe", "--game", "a", "--game", "/?"},
                                               {"checker.exe", "-h", "--game"},
                                               {"checker.exe", "--game", "ELDEN", "RING", "--help"}}) {
        SCOPED_TRACE(joined(arguments));
        OneGameMachine machine;
        StringOutput errors;
        EXPECT_EQ(run_program(machine.platform, errors, arguments), 0);
        EXPECT_EQ(machine.output.text, reference.output.text);
        EXPECT_EQ(errors.text, "");
    }
}

TEST(RunProgram, VersionFromTheBuildBeforeAnything) {
    const std::string version = "Duskmere Game Checker " DUSKMERE_VERSION_TEXT "\n";
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"checker.exe", "--version"}, {"checker.exe", "--list", "--version"}, {"--version", "--game", "1"}}) {
        SCOPED_TRACE(joined(arguments));
        OneGameMachine machine;
        StringOutput errors;
        EXPECT_EQ(run_program(machine.platform, errors, arguments), 0);
        EXPECT_EQ(machine.output.text, version);
        EXPECT_TRUE(machine.read_nothing());
    }
    OneGameMachine machine;
    StringOutput errors;
    EXPECT_EQ(run_program(machine.platform, errors, {"checker.exe", "--Version", "--list"}), 2);
    EXPECT_EQ(machine.output.text, "");
}

// The escapes of the screens below, or none of them: with NO_COLOR every other byte is the same.
struct Palette {
    const char* lilac;
    const char* bold;
    const char* grey;
    const char* yellow;
    const char* red;
    const char* green;
    const char* reset;
};
const Palette COLOURS{T_LILAC, T_BOLD, T_GREY, T_YELLOW, T_RED, T_GREEN, T_RESET};
const Palette NO_COLOURS{"", "", "", "", "", "", ""};

std::string banner(const Palette& p) {
    return std::string("\n  ") + p.lilac + p.bold + "\xe2\x98\xbe  DUSKMERE GAME CHECKER" + p.reset + "\n\n";
}

// The list of one game, "Gamma", without settings, as --list prints it.
std::string gamma_list_once(const Palette& p) {
    return banner(p) + "  " + p.grey + "  1." + p.reset + " Gamma\n\n  " + p.yellow +
           "Duskmere Saturation settings not found, so it shows each game's rules only." + p.reset + "\n";
}

// The same list in the loop, with the line about the keys.
std::string gamma_list(const Palette& p) {
    return gamma_list_once(p) + "  " + p.grey +
           "Type a number or a name and press Enter to see what's okay. Q to quit." + p.reset + "\n";
}

// The rules-only report of "Gamma", a GOG game with no rules of its own.
std::string gamma_report(const Palette& p) {
    auto feature = [&](const char* colour, const char* tag, const char* padded, const char* note) {
        std::string line = std::string("   ") + colour + tag + p.reset + "  " + colour + padded + p.reset + " \n";
        if (note != nullptr) line += std::string("        ") + p.grey + note + p.reset + "\n";
        return line;
    };
    return banner(p) + "  " + p.bold + "Gamma" + p.reset + "\n  " + p.grey + "GOG" + p.reset + "\n\n" +
           feature(p.green, "[OK]", "Saturation                 ", nullptr) +
           feature(p.green, "[OK]", "Vibrance                   ", nullptr) +
           feature(p.yellow, "[!!]", "Brightness & gamma         ",
                   "Fine for the look. Using it to see in the dark may count as an unfair advantage.") +
           feature(p.yellow, "[!!]", "Bright night (Dark Boost)  ",
                   "Lighting up dark spots is often seen as an unfair advantage. Check the rules.") +
           feature(p.yellow, "[!!]", "Zoom                       ",
                   "Zooming past the game's own scopes is often seen as an unfair advantage.") +
           feature(p.yellow, "[!!]", "Crosshair                  ",
                   "An overlay, not inside the game. Not clearly allowed or banned. Check the rules.") +
           "\n  " + p.grey + "No rules on file for this game, so these are the general rules." + p.reset + "\n\n  " +
           p.green + "[OK]" + p.reset + " low risk   " + p.yellow + "[!!]" + p.reset + " check the game's rules   " +
           p.red + "[NO]" + p.reset + " the game's rules say no\n  " + p.grey +
           "A guide from what each game says publicly, not a promise." + p.reset + "\n";
}

// `text`, what a run wrote, with the console's calls `calls` shown where the output stood then:
// "<clear>", "<alt on>", "<alt off>".
std::string with_console_calls(const std::string& text, const std::vector<FakeConsole::Call>& calls) {
    std::string shown;
    std::size_t at = 0;
    for (const FakeConsole::Call& call : calls) {
        shown += text.substr(at, call.at - at);
        shown += call.what == "clear" ? "<clear>" : call.what == "enter" ? "<alt on>" : "<alt off>";
        at = call.at;
    }
    return shown + text.substr(at);
}

// With NO_COLOR set and not empty, colour and bold go from every screen and every other byte
// stays. A console that refused escape processing gets no escape at all, with or without
// NO_COLOR: the loop's clears are the console's own calls, and so are its entry into and exit
// from the alternate screen (by a second buffer there). A console that takes escapes, and no
// console, get the escapes; no mode but the loop clears or touches the alternate screen.
TEST(RunProgram, ColourAndEscapesFollowNoColorAndTheConsole) {
    struct Case {
        const char* what;
        ConsoleKind kind;
        std::optional<std::string> no_color;
        const Palette& palette;
        const char* clear;
        const char* alt_screen_on;
        const char* alt_screen_off;
    };
    const char* on = "<alt on>" T_ALT_SCREEN_ON;
    const char* off = "<alt off>" T_ALT_SCREEN_OFF;
    const Case cases[] = {
        {"no console, NO_COLOR unset", ConsoleKind::NotAConsole, std::nullopt, COLOURS, T_CLEAR, on, off},
        {"no console, NO_COLOR set but empty", ConsoleKind::NotAConsole, "", COLOURS, T_CLEAR, on, off},
        {"no console, NO_COLOR set", ConsoleKind::NotAConsole, "1", NO_COLOURS, T_CLEAR, on, off},
        {"no console, NO_COLOR set to anything", ConsoleKind::NotAConsole, "false", NO_COLOURS, T_CLEAR, on, off},
        {"a console with escapes", ConsoleKind::Escapes, std::nullopt, COLOURS, T_CLEAR, on, off},
        {"a console with escapes, NO_COLOR set", ConsoleKind::Escapes, "1", NO_COLOURS, T_CLEAR, on, off},
        {"a console without escapes", ConsoleKind::NoEscapes, std::nullopt, NO_COLOURS, "<clear>", "<alt on>",
         "<alt off>"},
        {"a console without escapes, NO_COLOR set", ConsoleKind::NoEscapes, "1", NO_COLOURS, "<clear>", "<alt on>",
         "<alt off>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Palette& p = c.palette;
        const std::string report_prompt = "\n  " + std::string(p.grey) +
                                          "Press Enter for the whole list, or type a number or a name. Q to quit." +
                                          p.reset + "\n" + PROMPT;
        struct Mode {
            std::vector<std::string> arguments;
            std::vector<std::string> input;
            std::string expected;
        };
        const Mode modes[] = {
            {{"checker.exe", "--list"}, {}, gamma_list_once(p)},
            {{"checker.exe", "--game", "1"}, {}, gamma_report(p)},
            {{"checker.exe", "--game", "gam"}, {}, gamma_report(p)},
            // Left at the end of input, and by q.
            {{"checker.exe"},
             {"1\n", "\n"},
             c.alt_screen_on + (c.clear + gamma_list(p)) + PROMPT + c.clear + gamma_report(p) + report_prompt +
                 c.clear + gamma_list(p) + PROMPT + c.alt_screen_off},
            {{"checker.exe"},
             {"0\n", "q\n"},
             c.alt_screen_on + (c.clear + gamma_list(p)) + PROMPT + c.clear + gamma_list(p) + "  " + p.yellow +
                 "Pick a number from 1 to 1." + p.reset + "\n" + PROMPT + c.alt_screen_off},
        };
        for (const Mode& mode : modes) {
            SCOPED_TRACE(joined(mode.arguments));
            FakeMachine machine;
            machine.console.console_kind = c.kind;
            if (c.no_color) machine.environment.values["NO_COLOR"] = *c.no_color;
            machine.registry.set_string(FakeRegistry::Tree::Machine32, "SOFTWARE\\GOG.com\\Games\\1", "gameName",
                                        "Gamma");
            machine.input = ScriptInput(mode.input);
            StringOutput errors;
            EXPECT_EQ(run_program(machine.platform, errors, mode.arguments), 0);
            EXPECT_EQ(with_console_calls(machine.output.text, machine.console.calls), mode.expected);
            if (c.kind == ConsoleKind::NoEscapes) {
                EXPECT_EQ(machine.output.text.find('\x1b'), std::string::npos);
            }
        }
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

        StringOutput errors;
        EXPECT_EQ(run_program(machine.platform, errors, c.arguments), 0);

        std::vector<GameEntry> expected_entries =
            build_game_list({{"Gamma", std::nullopt, SOURCE_GOG}},
                            c.settings_file ? std::optional<CompanionSettings>(CompanionSettings{}) : std::nullopt);
        StringOutput expected;
        if (c.list) {
            ASSERT_TRUE(show_game_list(expected, expected_entries, ListHint::None));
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

// A --game number outside the list ends a whole run with status 1 and its message on standard error.
TEST(RunProgram, GameNumberOutsideTheListFails) {
    OneGameMachine machine;
    StringOutput errors;
    EXPECT_EQ(run_program(machine.platform, errors, {"checker.exe", "--game", "2"}), 1);
    EXPECT_EQ(machine.output.text, "");
    EXPECT_EQ(errors.text, "There is no game 2: pick a number from 1 to 1.\n");
}

} // namespace

TEST(RunMode, PrintedOnceIntoAConsoleEveryLineFitsItsWidth) {
    // Into a console of 30 columns (so lines of 29 at most) and 5 rows: the whole list, as
    // nothing is read after it, its long name cut and its hint wrapped; the report wrapped.
    std::vector<InstalledGame> games;
    for (const char* name : {"Alpha", "Stardew Valley Extended Edition"}) games.push_back({name, std::nullopt, "GOG"});
    std::vector<GameEntry> entries = build_game_list(std::move(games), std::nullopt);
    {
        FakeMachine machine;
        machine.console.window = WindowSize{30, 5};
        StringOutput errors;
        EXPECT_EQ(run_mode(machine.platform, errors, {"checker.exe", "--list"}, entries, std::nullopt, false), 0);
        EXPECT_EQ(machine.output.text, T_BANNER "  " T_GREY "  1." T_RESET " Alpha\n"
                                                "  " T_GREY "  2." T_RESET " Stardew Valley Extend\xe2\x80\xa6\n"
                                                "\n"
                                                "  " T_YELLOW "Duskmere Saturation" T_RESET "\n"
                                                "  " T_YELLOW "settings not found, so it" T_RESET "\n"
                                                "  " T_YELLOW "shows each game's rules" T_RESET "\n"
                                                "  " T_YELLOW "only." T_RESET "\n");
    }
    FakeMachine machine;
    machine.console.window = WindowSize{30, 5};
    StringOutput errors;
    EXPECT_EQ(run_mode(machine.platform, errors, {"checker.exe", "--game", "2"}, entries, std::nullopt, false), 0);
    StringOutput expected;
    ASSERT_TRUE(show_report(expected, entries[1], false, 29));
    EXPECT_EQ(machine.output.text, expected.text);
    EXPECT_NE(
        machine.output.text.find("  " T_BOLD "Stardew Valley Extended" T_RESET "\n  " T_BOLD "Edition" T_RESET "\n"),
        std::string::npos);
}
