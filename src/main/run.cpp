// The run driver: gather everything, then run exactly one mode.
#include "main/run.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "main/interactive_loop.hpp"
#include "scan/discovery.hpp"
#include "screens/game_list.hpp"
#include "screens/game_search.hpp"
#include "screens/style.hpp"
#include "settings/companion_settings.hpp"
#include "text/decimal.hpp"
#include "text/lower_case.hpp"
#include "text/utf.hpp"

#ifndef DUSKMERE_VERSION_TEXT
#error "DUSKMERE_VERSION_TEXT (the version as a string literal) is set by the build"
#endif

namespace {

constexpr std::string_view HELP_OPTIONS[] = {"--help", "-h", "-?", "/?"};
constexpr std::string_view OTHER_OPTIONS[] = {"--list", "--game", "--emoji", "--version"};

// Plain text for a console or a file: no escape, no line over 80 columns.
constexpr std::string_view USAGE = "  Duskmere Game Checker tells, for each game installed on this PC, which of\n"
                                   "  Duskmere Saturation's features the game's rules allow, what you have each of\n"
                                   "  them set to, and what to switch off before playing.\n"
                                   "\n"
                                   "  Usage: duskmere-game-checker [option]...\n"
                                   "\n"
                                   "  With no option it lists the games it found and waits for your pick.\n"
                                   "    --list               print the list of games once and end\n"
                                   "    --game NUMBER        print the report of game NUMBER of the list and end\n"
                                   "    --game NAME          print the report of the one game that NAME finds (as\n"
                                   "                         typed in the list) and end; when it finds several\n"
                                   "                         games or none, start the list with that search\n"
                                   "                         (with input from a file or a pipe: say so and end)\n"
                                   "    --emoji              draw the verdicts as emoji (always in Windows Terminal)\n"
                                   "    --help, -h, -?, /?   print this help and end\n"
                                   "    --version            print the version and end\n"
                                   "\n"
                                   "  Keys, in the list and in a report: type a game's number, a part of its\n"
                                   "  name, its short name (cs2, gta5, r6s) or its name with a slip (cyberpnk),\n"
                                   "  and press Enter to see its report; press Enter alone to see the whole list;\n"
                                   "  type q and press Enter to quit.\n"
                                   "\n"
                                   "  Environment:\n"
                                   "    WT_SESSION    set (as Windows Terminal does): verdicts as emoji\n"
                                   "    NO_COLOR      set and not empty: no colour and no bold\n"
                                   "    APPDATA       where Duskmere Saturation's settings file is read from\n"
                                   "    ProgramData   where the Epic Games and Riot folders are looked for\n"
                                   "\n"
                                   "  It only reads: it writes no file, no registry value and no log.\n"
                                   "\n"
                                   "  Exit status: 0; 1 when --game is followed by a number that is not on the\n"
                                   "  list and finds no game as a name, or, with input from a file or a pipe,\n"
                                   "  by a name that does not find one game; 2 for an unknown option or a\n"
                                   "  --game without its value or given twice.\n";

bool has_argument(const std::vector<std::string>& arguments, std::string_view option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
}

bool asks_for_help(const std::vector<std::string>& arguments) {
    return std::any_of(std::begin(HELP_OPTIONS), std::end(HELP_OPTIONS),
                       [&](std::string_view option) { return has_argument(arguments, option); });
}

bool is_option(std::string_view argument) {
    return std::find(std::begin(HELP_OPTIONS), std::end(HELP_OPTIONS), argument) != std::end(HELP_OPTIONS) ||
           std::find(std::begin(OTHER_OPTIONS), std::end(OTHER_OPTIONS), argument) != std::end(OTHER_OPTIONS);
}

// Where the first --game stands among `arguments` (the program path searched too, as for every
// option); none without one.
std::optional<std::size_t> first_game_option(const std::vector<std::string>& arguments) {
    auto game = std::find(arguments.begin(), arguments.end(), "--game");
    if (game == arguments.end()) return std::nullopt;
    return static_cast<std::size_t>(game - arguments.begin());
}

// The first argument after the program path that is neither an option nor the value that the
// first --game takes; none when every argument is one.
std::optional<std::string_view> first_unknown_argument(const std::vector<std::string>& arguments) {
    const std::optional<std::size_t> game = first_game_option(arguments);
    for (std::size_t at = 1; at < arguments.size(); ++at) {
        if (game && at == *game + 1) continue;
        if (!is_option(arguments[at])) return arguments[at];
    }
    return std::nullopt;
}

// A name of several words given to --game without quotes, its first word at `value`: the
// message that names the first word left over and shows the name in quotes; none when the
// argument after the value is an option, or looks like one, or there is none.
std::optional<std::string> unquoted_name_error(const std::vector<std::string>& arguments, std::size_t value) {
    std::size_t end = value + 1;
    while (end < arguments.size() && !arguments[end].starts_with('-') && !arguments[end].starts_with('/')) ++end;
    if (end == value + 1) return std::nullopt;
    std::string name = displayable(arguments[value]);
    for (std::size_t at = value + 1; at < end; ++at) name += " " + displayable(arguments[at]);
    return "Unknown option \"" + displayable(arguments[value + 1]) +
           "\". A name of several words goes in quotes: --game \"" + name + "\".\n";
}

// What is wrong with `arguments`, checked in this order, as the line standard error gets: a
// second --game, a --game without its value, a name in several words, any other argument that
// is no option. None when nothing is. What follows the first --game is its value, whatever it is.
std::optional<std::string> argument_error(const std::vector<std::string>& arguments) {
    if (const std::optional<std::size_t> game = first_game_option(arguments)) {
        for (std::size_t at = *game + 2; at < arguments.size(); ++at) {
            if (arguments[at] == "--game") {
                return "The option --game is given twice. Run with --help to see the options.\n";
            }
        }
        if (*game + 1 == arguments.size()) {
            return "The option --game needs a number or a name. Run with --help to see the options.\n";
        }
        if (std::optional<std::string> error = unquoted_name_error(arguments, *game + 1)) return error;
    }
    // A misspelt option would otherwise be taken for none and the loop started. The argument is
    // shown as names are, so that it cannot drive the terminal.
    if (std::optional<std::string_view> unknown = first_unknown_argument(arguments)) {
        return "Unknown option \"" + displayable(*unknown) + "\". Run with --help to see the options.\n";
    }
    return std::nullopt;
}

// The search text an argument after --game gives: the argument without White_Space at its
// ends. An argument that is not UTF-8 (possible off Windows only) gives none.
std::string_view search_text(std::string_view argument) {
    if (!is_valid_utf8(argument)) return {};
    return trim_white_space(argument);
}

} // namespace

namespace {

// The answer to a --game name when no player can pick at a prompt (standard input is a file or a
// pipe): `found`, the rows the search text `search` found, are none or several, and both are
// errors. Several are listed once, as --list lists, so that a script can pick by number.
int answer_without_prompt(const Platform& machine, Output& errors, const std::vector<GameEntry>& entries,
                          const std::vector<std::size_t>& found, std::string_view search) {
    const std::string shown = displayable(search);
    if (found.empty()) {
        (void)errors.write("No game matches \"" + shown + "\".\n");
        return 1;
    }
    (void)show_game_list(machine.output, entries, found, ListHint::None);
    (void)errors.write(std::to_string(found.size()) + " games match \"" + shown +
                       "\": add to the name, or use one of their numbers.\n");
    return 1;
}

} // namespace

int run_mode(const Platform& machine, Output& errors, const std::vector<std::string>& arguments,
             std::vector<GameEntry>& entries, const std::optional<CompanionSettings>& settings, bool use_emoji) {
    // Screens report failed writes only so that they stop early; the run goes on regardless.
    if (has_argument(arguments, "--list")) {
        // Printed once, with no prompt after it, so without the line about the keys.
        (void)show_game_list(machine.output, entries, ListHint::None, line_width(machine.console.window_size()));
        return 0;
    }
    std::string_view search;
    auto game = std::find(arguments.begin(), arguments.end(), "--game");
    if (game != arguments.end() && std::next(game) != arguments.end()) {
        const std::string& argument = *std::next(game);
        // A number outside the list may be a name ("2077"); only when that finds none is it an error.
        const auto is_name = [&](std::uint64_t n) {
            return (n < 1 || n > entries.size()) && !find_games_by_name(entries, search_text(argument)).places.empty();
        };
        if (std::optional<std::uint64_t> number = parse_decimal(argument); number && !is_name(*number)) {
            if (*number >= 1 && *number <= entries.size()) {
                (void)show_entry_report(machine, entries[*number - 1], settings, use_emoji);
                return 0;
            }
            std::string message = "There is no game " + std::to_string(*number);
            if (entries.empty()) {
                message += ": no games were found.\n";
            } else {
                message += ": pick a number from 1 to " + std::to_string(entries.size()) + ".\n";
            }
            (void)errors.write(message);
            return 1;
        }
        search = search_text(argument);
    }
    if (!search.empty()) {
        const std::vector<std::size_t> found = find_games_by_name(entries, search).places;
        if (found.size() == 1) {
            (void)show_entry_report(machine, entries[found.front()], settings, use_emoji);
            return 0;
        }
        if (!machine.input.is_console()) return answer_without_prompt(machine, errors, entries, found, search);
    }
    run_interactive_loop(machine, entries, settings, use_emoji, search);
    return 0;
}

namespace {

// Writes `text` to standard output for a mode that prints it and ends; status 0.
int print_and_end(const Platform& machine, std::string_view text) {
    (void)machine.output.write(text);
    machine.output.flush();
    return 0;
}

// `machine` with `out` for its standard output.
Platform with_output(const Platform& machine, Output& out) {
    return {machine.files, machine.registry, machine.environment, machine.input, out, machine.console};
}

// Runs `mode` with every screen going through one output chosen here: the machine's own, one
// that drops the colour and bold escapes, or, for a console that shows escapes as text, one that
// drops them all and clears the screen by the console's calls. The screens never know which.
int with_screen_output(const Platform& machine, const std::function<int(const Platform&)>& mode) {
    if (machine.console.kind() == ConsoleKind::NoEscapes) {
        EscapelessOutput escapeless(machine.output, machine.console);
        return mode(with_output(machine, escapeless));
    }
    const std::optional<std::string> no_color = machine.environment.get("NO_COLOR");
    if (no_color && !no_color->empty()) {
        ColourlessOutput colourless(machine.output);
        return mode(with_output(machine, colourless));
    }
    return mode(machine);
}

// Reads the machine (the settings, then the games) and runs the mode the arguments choose.
int run_on_machine(const Platform& machine, Output& errors, const std::vector<std::string>& arguments) {
    const bool use_emoji = machine.environment.get("WT_SESSION").has_value() || has_argument(arguments, "--emoji");
    const std::optional<CompanionSettings> settings = load_companion_settings(machine);
    std::vector<GameEntry> entries = build_game_list(find_installed_games(machine), settings);
    const int status = with_screen_output(machine, [&](const Platform& chosen) {
        return run_mode(chosen, errors, arguments, entries, settings, use_emoji);
    });
    machine.output.flush();
    errors.flush();
    return status;
}

} // namespace

int run_program(const Platform& machine, Output& errors, const std::vector<std::string>& arguments) {
    // Help, the arguments' errors and the version are answered before anything is read.
    if (asks_for_help(arguments)) return print_and_end(machine, USAGE);
    if (std::optional<std::string> error = argument_error(arguments)) {
        (void)errors.write(*error);
        errors.flush();
        return 2;
    }
    if (has_argument(arguments, "--version")) {
        return print_and_end(machine, "Duskmere Game Checker " DUSKMERE_VERSION_TEXT "\n");
    }
    return run_on_machine(machine, errors, arguments);
}
