// The run driver: gather everything, then run exactly one mode.
#include "main/run.hpp"

#include <algorithm>
#include <utility>

#include "main/console.hpp"
#include "main/game_list.hpp"
#include "main/interactive_loop.hpp"
#include "rules/report.hpp"
#include "scan/discovery.hpp"
#include "settings/companion_settings.hpp"

std::optional<std::uint64_t> parse_list_number(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

namespace {

bool has_argument(const std::vector<std::string>& arguments, std::string_view option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
}

} // namespace

void run_mode(const Platform& machine, const std::vector<std::string>& arguments,
              const std::vector<GameEntry>& entries, bool use_emoji, bool settings_found) {
    // Screens report failed writes only so that they stop early; the run goes on regardless.
    if (has_argument(arguments, "--list")) {
        (void)show_game_list(machine.output, entries, settings_found);
        return;
    }
    auto game = std::find(arguments.begin(), arguments.end(), "--game");
    if (game != arguments.end()) {
        std::optional<std::uint64_t> number;
        if (std::next(game) != arguments.end()) number = parse_list_number(*std::next(game));
        if (number) {
            // A number outside the list ends the run silently.
            if (*number >= 1 && *number <= entries.size()) {
                (void)show_report(machine.output, entries[*number - 1], use_emoji);
            }
            return;
        }
    }
    run_interactive_loop(machine, entries, use_emoji, settings_found);
}

int run_program(const Platform& machine, const std::vector<std::string>& arguments) {
    setup_console();
    const bool use_emoji = machine.environment.get("WT_SESSION").has_value() || has_argument(arguments, "--emoji");
    const std::optional<CompanionSettings> settings = load_companion_settings(machine);
    const std::vector<GameEntry> entries = build_game_list(find_installed_games(machine), settings);
    run_mode(machine, arguments, entries, use_emoji, settings.has_value());
    machine.output.flush();
    return 0;
}
