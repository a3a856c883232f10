// The interactive loop between the list screen and the reports.
#include "main/interactive_loop.hpp"

#include "screens/game_list.hpp"
#include "screens/report.hpp"
#include "screens/style.hpp"
#include "text/decimal.hpp"
#include "text/lower_case.hpp"
#include "text/utf.hpp"

std::optional<std::string> read_input_line(Input& in) {
    std::optional<std::string> line = in.read_line();
    if (!line || line->empty() || !is_valid_utf8(*line)) return std::nullopt;
    return std::string(trim_white_space(*line));
}

void run_interactive_loop(const Platform& machine, const std::vector<GameEntry>& entries, bool use_emoji) {
    Output& out = machine.output;
    std::optional<std::string> message;
    // Failed writes are ignored here: the loop goes on reading, so a player can still quit.
    for (;;) {
        (void)out.write(CLEAR_SCREEN);
        (void)show_game_list(out, entries);
        if (message) {
            (void)out.write(styled_line(YELLOW, *message));
            message.reset();
        }
        (void)out.write("\n  > ");
        out.flush();

        std::optional<std::string> line = read_input_line(machine.input);
        if (!line) return;
        if (*line == "q" || *line == "Q") return;
        if (line->empty()) continue;

        // A list number: one optional '+' and ASCII digits, within 64 bits.
        std::optional<std::uint64_t> number = parse_decimal(*line);
        if (number && *number >= 1 && *number <= entries.size()) {
            (void)out.write(CLEAR_SCREEN);
            (void)show_report(out, entries[*number - 1], use_emoji);
            std::string back = "\n  ";
            back += GREY;
            back += "Press Enter to go back.";
            back += RESET;
            (void)out.write(back);
            out.flush();
            if (!read_input_line(machine.input)) return;
            continue;
        }
        message = "Pick a number from 1 to " + std::to_string(entries.size()) + ".";
    }
}
