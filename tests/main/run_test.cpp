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

void run_mode_cases(const std::vector<GameEntry>& entries, const std::vector<ModeCase>& cases) {
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        FakeMachine machine;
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
        {{"checker.exe", "2", "--game"}, "2"},
        {{"checker.exe", "--list", "x", "--y"}, "x"},
        // Only the first --game takes a value: what follows a second one is judged.
        {{"checker.exe", "--game", "a", "--game", "b"}, "b"},
        {{"checker.exe", "--game", "1", "--game", "2"}, "2"},
        {{"checker.exe", "--game", "--game", "x"}, "x"},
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
    // empty: a name to search for, or an option that still counts as one.
    struct Valued {
        std::vector<std::string> arguments;
        std::string in_output;
    };
    const Valued valued[] = {
        {{"checker.exe", "--game", "--bogus"}, "No game matches \"--bogus\"."},
        {{"checker.exe", "--game", "--LIST"}, "No game matches \"--LIST\"."},
        {{"checker.exe", "--game", "/list"}, "No game matches \"/list\"."},
        {{"checker.exe", "--game", "", "--list"}, "  1." T_RESET " Gamma\n"},
        {{"checker.exe", "--game", "--list"}, "  1." T_RESET " Gamma\n"},
        {{"checker.exe", "--game", "gam", "--game"}, "  " T_BOLD "Gamma" T_RESET "\n"},
        {{"checker.exe", "--emoji", "--game", "1", "--list"}, "  1." T_RESET " Gamma\n"},
    };
    for (const Valued& v : valued) {
        SCOPED_TRACE(joined(v.arguments));
        OneGameMachine machine;
        StringOutput errors;
        EXPECT_EQ(run_program(machine.platform, errors, v.arguments), 0);
        EXPECT_NE(machine.output.text.find(v.in_output), std::string::npos) << machine.output.text;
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

TEST(RunProgram, NoColorDropsColourAndBoldEverywhere) {
    struct Case {
        const char* what;
        std::optional<std::string> no_color;
        const Palette& palette;
    };
    const Case cases[] = {
        {"unset", std::nullopt, COLOURS},
        {"set but empty", "", COLOURS},
        {"set", "1", NO_COLOURS},
        {"set to anything", "false", NO_COLOURS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Palette& p = c.palette;
        struct Mode {
            std::vector<std::string> arguments;
            std::vector<std::string> input;
            std::string expected;
        };
        const Mode modes[] = {
            {{"checker.exe", "--list"}, {}, gamma_list_once(p)},
            {{"checker.exe", "--game", "1"}, {}, gamma_report(p)},
            {{"checker.exe", "--game", "gam"}, {}, gamma_report(p)},
            // The loop clears the screen and runs in the alternate screen either way; the modes
            // that print once touch neither.
            {{"checker.exe"},
             {"1\n"},
             T_ALT_SCREEN_ON T_CLEAR + gamma_list(p) + PROMPT + T_CLEAR + gamma_report(p) + "\n  " + p.grey +
                 "Press Enter for the whole list, or type a number or a name. Q to quit." + p.reset + "\n" + PROMPT +
                 T_ALT_SCREEN_OFF},
            {{"checker.exe"},
             {"0\n"},
             T_ALT_SCREEN_ON T_CLEAR + gamma_list(p) + PROMPT + T_CLEAR + gamma_list(p) + "  " + p.yellow +
                 "Pick a number from 1 to 1." + p.reset + "\n" + PROMPT + T_ALT_SCREEN_OFF},
        };
        for (const Mode& mode : modes) {
            SCOPED_TRACE(joined(mode.arguments));
            FakeMachine machine;
            if (c.no_color) machine.environment.values["NO_COLOR"] = *c.no_color;
            machine.registry.set_string(FakeRegistry::Tree::Machine32, "SOFTWARE\\GOG.com\\Games\\1", "gameName",
                                        "Gamma");
            machine.input = ScriptInput(mode.input);
            StringOutput errors;
            EXPECT_EQ(run_program(machine.platform, errors, mode.arguments), 0);
            EXPECT_EQ(machine.output.text, mode.expected);
        }
    }
}

// A console that refused escape processing gets no escape at all, with or without NO_COLOR: the
// loop's clears are the console's own ("<clear>" below, where the output stood then). A console
// that takes escapes, and no console, get them as they always did.
TEST(RunProgram, ConsoleWithoutEscapesGetsNoEscapeAnywhere) {
    struct Case {
        const char* what;
        ConsoleKind kind;
        bool no_color;
        const Palette& palette;
        const char* clear;
        const char* alt_screen_on;
        const char* alt_screen_off;
    };
    const Case cases[] = {
        {"no console", ConsoleKind::None, false, COLOURS, T_CLEAR, T_ALT_SCREEN_ON, T_ALT_SCREEN_OFF},
        {"a console with escapes", ConsoleKind::Escapes, false, COLOURS, T_CLEAR, T_ALT_SCREEN_ON, T_ALT_SCREEN_OFF},
        {"a console without escapes", ConsoleKind::NoEscapes, false, NO_COLOURS, "<clear>", "", ""},
        {"a console without escapes and NO_COLOR", ConsoleKind::NoEscapes, true, NO_COLOURS, "<clear>", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Palette& p = c.palette;
        struct Mode {
            std::vector<std::string> arguments;
            std::vector<std::string> input;
            std::string expected;
        };
        const Mode modes[] = {
            {{"checker.exe", "--list"}, {}, gamma_list_once(p)},
            {{"checker.exe", "--game", "1"}, {}, gamma_report(p)},
            {{"checker.exe", "--game", "gam"}, {}, gamma_report(p)},
            {{"checker.exe"},
             {"1\n", "\n"},
             c.alt_screen_on + (c.clear + gamma_list(p)) + PROMPT + c.clear + gamma_report(p) + "\n  " + p.grey +
                 "Press Enter for the whole list, or type a number or a name. Q to quit." + p.reset + "\n" + PROMPT +
                 c.clear + gamma_list(p) + PROMPT + c.alt_screen_off},
        };
        for (const Mode& mode : modes) {
            SCOPED_TRACE(joined(mode.arguments));
            FakeMachine machine;
            machine.console.console_kind = c.kind;
            if (c.no_color) machine.environment.values["NO_COLOR"] = "1";
            machine.registry.set_string(FakeRegistry::Tree::Machine32, "SOFTWARE\\GOG.com\\Games\\1", "gameName",
                                        "Gamma");
            machine.input = ScriptInput(mode.input);
            StringOutput errors;
            EXPECT_EQ(run_program(machine.platform, errors, mode.arguments), 0);
            std::string shown;
            std::size_t at = 0;
            for (std::size_t clear : machine.console.clears) {
                shown += machine.output.text.substr(at, clear - at) + "<clear>";
                at = clear;
            }
            shown += machine.output.text.substr(at);
            EXPECT_EQ(shown, mode.expected);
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
