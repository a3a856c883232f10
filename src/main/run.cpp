// The run driver: gather everything, then run exactly one mode.
#include "main/run.hpp"

#include <algorithm>
#include <utility>

#include "main/interactive_loop.hpp"
#include "scan/discovery.hpp"
#include "screens/game_list.hpp"
#include "screens/report.hpp"
#include "settings/companion_settings.hpp"
#include "text/decimal.hpp"

namespace {

bool has_argument(const std::vector<std::string>& arguments, std::string_view option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
}

} // namespace

void run_mode(const Platform& machine, const std::vector<std::string>& arguments, const std::vector<GameEntry>& entries,
              bool use_emoji) {
    // Screens report failed writes only so that they stop early; the run goes on regardless.
    if (has_argument(arguments, "--list")) {
        (void)show_game_list(machine.output, entries);
        return;
    }
    auto game = std::find(arguments.begin(), arguments.end(), "--game");
    if (game != arguments.end()) {
        std::optional<std::uint64_t> number;
        if (std::next(game) != arguments.end()) number = parse_decimal(*std::next(game));
        if (number) {
            // A number outside the list ends the run silently.
            if (*number >= 1 && *number <= entries.size()) {
                (void)show_report(machine.output, entries[*number - 1], use_emoji);
            }
            return;
        }
    }
    run_interactive_loop(machine, entries, use_emoji);
}

int run_program(const Platform& machine, const std::vector<std::string>& arguments) {
    const bool use_emoji = machine.environment.get("WT_SESSION").has_value() || has_argument(arguments, "--emoji");
    const std::optional<CompanionSettings> settings = load_companion_settings(machine);
    const std::vector<GameEntry> entries = build_game_list(find_installed_games(machine), settings);
    run_mode(machine, arguments, entries, use_emoji);
    machine.output.flush();
    return 0;
}
