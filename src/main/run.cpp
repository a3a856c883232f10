// The run driver: gather everything, then run exactly one mode.
#include "main/run.hpp"

#include <algorithm>
#include <cstdint>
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
                                   "  list and finds no game as a name; 2 for an unknown option.\n";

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

// The first argument after the program path that is neither an option nor the value that the
// first --game takes; none when every argument is one. What follows a later --game is judged
// like any other argument.
std::optional<std::string_view> first_unknown_argument(const std::vector<std::string>& arguments) {
    bool game_seen = false;
    for (std::size_t at = 1; at < arguments.size(); ++at) {
        if (!is_option(arguments[at])) return arguments[at];
        if (arguments[at] == "--game" && !game_seen) {
            game_seen = true;
            ++at;
        }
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

int run_mode(const Platform& machine, Output& errors, const std::vector<std::string>& arguments,
             std::vector<GameEntry>& entries, const std::optional<CompanionSettings>& settings, bool use_emoji) {
    // Screens report failed writes only so that they stop early; the run goes on regardless.
    if (has_argument(arguments, "--list")) {
        // Printed once, with no prompt after it, so without the line about the keys.
        (void)show_game_list(machine.output, entries, ListHint::None);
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
    }
    run_interactive_loop(machine, entries, settings, use_emoji, search);
    return 0;
}

int run_program(const Platform& machine, Output& errors, const std::vector<std::string>& arguments) {
    // Help and the version are answered before anything is read from the machine.
    if (asks_for_help(arguments)) {
        (void)machine.output.write(USAGE);
        machine.output.flush();
        return 0;
    }
    // A misspelt option would otherwise be taken for none and the loop started: say so, before
    // anything is read. The argument is shown as names are, so that it cannot drive the terminal.
    if (std::optional<std::string_view> unknown = first_unknown_argument(arguments)) {
        (void)errors.write("Unknown option \"" + displayable(*unknown) + "\". Run with --help to see the options.\n");
        errors.flush();
        return 2;
    }
    if (has_argument(arguments, "--version")) {
        (void)machine.output.write("Duskmere Game Checker " DUSKMERE_VERSION_TEXT "\n");
        machine.output.flush();
        return 0;
    }

    const bool use_emoji = machine.environment.get("WT_SESSION").has_value() || has_argument(arguments, "--emoji");
    const std::optional<std::string> no_color = machine.environment.get("NO_COLOR");
    const std::optional<CompanionSettings> settings = load_companion_settings(machine);
    std::vector<GameEntry> entries = build_game_list(find_installed_games(machine), settings);

    // Every screen goes through one output chosen here: the machine's own, one that drops the
    // colour and bold escapes, or, for a console that shows escapes as text, one that drops
    // them all and clears the screen by the console's calls. The screens never know which.
    auto run_with = [&](Output& screens) {
        const Platform chosen{machine.files, machine.registry, machine.environment,
                              machine.input, screens,          machine.console};
        return run_mode(chosen, errors, arguments, entries, settings, use_emoji);
    };
    int status = 0;
    if (machine.console.kind() == ConsoleKind::NoEscapes) {
        EscapelessOutput escapeless(machine.output, machine.console);
        status = run_with(escapeless);
    } else if (no_color && !no_color->empty()) {
        ColourlessOutput colourless(machine.output);
        status = run_with(colourless);
    } else {
        status = run_mode(machine, errors, arguments, entries, settings, use_emoji);
    }
    machine.output.flush();
    errors.flush();
    return status;
}
