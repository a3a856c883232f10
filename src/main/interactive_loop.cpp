// The interactive loop between the list screen and the reports.
#include "main/interactive_loop.hpp"

#include <cstddef>
#include <cstdint>

#include "screens/game_findings.hpp"
#include "screens/game_list.hpp"
#include "screens/game_search.hpp"
#include "screens/report.hpp"
#include "screens/style.hpp"
#include "text/decimal.hpp"
#include "text/lower_case.hpp"
#include "text/utf.hpp"

namespace {

// The screen the loop draws next: a report, or the list (whole, or only the rows a search
// found) with the message shown once under it.
struct View {
    std::optional<std::size_t> report;
    std::vector<std::size_t> rows; // empty for the whole list
    std::optional<std::string> message;
};

std::string pick_message(std::size_t count) { return "Pick a number from 1 to " + std::to_string(count) + "."; }

View no_games_view() { return {std::nullopt, {}, "No games to pick from. Type q and press Enter to quit."}; }

// The answer to the search text `search` (not empty): the report of the one game it finds,
// the rows of the several it finds, or the whole list saying that it found none.
View search_view(const std::vector<GameEntry>& entries, std::string_view search) {
    if (entries.empty()) return no_games_view();
    std::vector<std::size_t> found = find_games_by_name(entries, search).places;
    if (found.size() == 1) return {found.front(), {}, std::nullopt};
    // The text is shown as the names are, so that what was typed cannot drive the terminal.
    const std::string shown = displayable(search);
    if (found.empty()) {
        return {std::nullopt, {}, "No game matches \"" + shown + "\". " + pick_message(entries.size())};
    }
    std::string message = std::to_string(found.size()) + " of " + std::to_string(entries.size()) + " games match \"" +
                          shown + "\". Press Enter to see them all.";
    return {std::nullopt, std::move(found), std::move(message)};
}

// The answer to `line`, typed at the list's prompt or at a report's; none to quit.
std::optional<View> answer(const std::vector<GameEntry>& entries, const std::string& line) {
    if (line == "q" || line == "Q") return std::nullopt;
    if (line.empty()) return View{};
    if (entries.empty()) return no_games_view();
    // A list number: one optional '+' and ASCII digits, within 64 bits.
    if (std::optional<std::uint64_t> number = parse_decimal(line)) {
        if (*number >= 1 && *number <= entries.size()) return View{static_cast<std::size_t>(*number - 1), {}, {}};
        // A number outside the list may be a name ("2077"); only when none has it is it a pick.
        if (find_games_by_name(entries, line).places.empty())
            return View{std::nullopt, {}, pick_message(entries.size())};
    }
    return search_view(entries, line);
}

} // namespace

std::optional<std::string> read_input_line(Input& in) {
    std::optional<std::string> line = in.read_line();
    if (!line || line->empty() || !is_valid_utf8(*line)) return std::nullopt;
    return std::string(trim_white_space(*line));
}

bool show_entry_report(const Platform& machine, GameEntry& entry, const std::optional<CompanionSettings>& settings,
                       bool use_emoji) {
    look_at_machine(machine, settings, entry);
    return show_report(machine.output, entry, use_emoji);
}

namespace {

// The screens of the loop, one after another, until the player quits or input ends.
void run_screens(const Platform& machine, std::vector<GameEntry>& entries,
                 const std::optional<CompanionSettings>& settings, bool use_emoji, std::string_view search) {
    Output& out = machine.output;
    View view = search.empty() ? View{} : search_view(entries, search);
    // Failed writes are ignored here: the loop goes on reading, so a player can still quit.
    for (;;) {
        (void)out.write(CLEAR_SCREEN);
        if (view.report) {
            (void)show_entry_report(machine, entries[*view.report], settings, use_emoji);
            // The report's prompt takes what the list's takes, and says so.
            const std::string back =
                "\n" + styled_line(GREY, "Press Enter for the whole list, or type a number or a name. Q to quit.") +
                "\n  > ";
            (void)out.write(back);
        } else {
            if (view.rows.empty()) {
                (void)show_game_list(out, entries, ListHint::Keys);
            } else {
                (void)show_game_list(out, entries, view.rows, ListHint::Keys);
            }
            if (view.message) (void)out.write(styled_line(YELLOW, *view.message));
            (void)out.write("\n  > ");
        }
        out.flush();

        const std::optional<std::string> line = read_input_line(machine.input);
        if (!line) return;
        std::optional<View> next = answer(entries, *line);
        if (!next) return;
        view = std::move(*next);
    }
}

} // namespace

void run_interactive_loop(const Platform& machine, std::vector<GameEntry>& entries,
                          const std::optional<CompanionSettings>& settings, bool use_emoji, std::string_view search) {
    // Not colour, so written with NO_COLOR too. Ctrl+C, Ctrl+Break and the window's close end
    // the process elsewhere, where the entry point leaves the alternate screen in their stead.
    (void)machine.output.write(ENTER_ALTERNATE_SCREEN);
    run_screens(machine, entries, settings, use_emoji, search);
    (void)machine.output.write(LEAVE_ALTERNATE_SCREEN);
    machine.output.flush();
}
