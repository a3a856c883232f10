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
// found) with the message shown once under it. In a window too short for the whole screen,
// `from` is where the page shown begins: a row of the list, or a line of the report.
struct View {
    std::optional<std::size_t> report;
    std::vector<std::size_t> rows; // empty for the whole list
    std::optional<std::string> message;
    std::size_t from = 0;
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
    return show_report(machine.output, entry, use_emoji, line_width(machine.console.window_size()));
}

namespace {

constexpr std::string_view REPORT_KEYS = "Press Enter for the whole list, or type a number or a name. Q to quit.";
constexpr std::string_view REPORT_MORE = "Press Enter for the rest of the report.";

// The line a report's prompt begins with, and the prompt itself.
std::vector<std::string> report_prompt(std::string_view text, std::size_t width) {
    std::vector<std::string> lines{"\n"};
    for (std::string& line : wrapped_text("  ", GREY, text, width)) lines.push_back(std::move(line));
    lines.emplace_back("\n  > ");
    return lines;
}

// Writes the page of `entry`'s report that goes on at its line `from`, fitted to the window,
// with the prompt under it; the line the next page goes on at, or none when this page shows the
// report's end.
std::optional<std::size_t> show_report_screen(const Platform& machine, GameEntry& entry,
                                              const std::optional<CompanionSettings>& settings, bool use_emoji,
                                              std::size_t from) {
    look_at_machine(machine, settings, entry);
    const std::optional<WindowSize> window = machine.console.window_size();
    const std::size_t width = line_width(window);
    const ReportLines report = report_lines(entry, use_emoji, width);
    const std::vector<std::string> last = report_prompt(REPORT_KEYS, width);
    const std::vector<std::string> more = report_prompt(REPORT_MORE, width);
    // The prompt's last piece begins a line of its own that has no line feed.
    const ReportPage page = fit_report_page(report, from, more.size() + 1, last.size() + 1, window);
    (void)show_report_page(machine.output, report, page);
    // The report's prompt takes what the list's takes, and says so.
    std::string prompt;
    for (const std::string& line : page.last ? last : more) prompt += line;
    (void)machine.output.write(prompt);
    if (page.last) return std::nullopt;
    return page.end;
}

// The screens of the loop, one after another, until the player quits or input ends.
void run_screens(const Platform& machine, std::vector<GameEntry>& entries,
                 const std::optional<CompanionSettings>& settings, bool use_emoji, std::string_view search) {
    Output& out = machine.output;
    View view = search.empty() ? View{} : search_view(entries, search);
    // Failed writes are ignored here: the loop goes on reading, so a player can still quit.
    for (;;) {
        (void)out.write(CLEAR_SCREEN);
        // What comes of an empty line: the next page of a screen too tall for the window, or the
        // whole list from its top.
        View on_enter;
        if (view.report) {
            const std::optional<std::size_t> rest =
                show_report_screen(machine, entries[*view.report], settings, use_emoji, view.from);
            if (rest) on_enter = View{view.report, {}, std::nullopt, *rest};
        } else {
            const std::size_t count = view.rows.empty() ? entries.size() : view.rows.size();
            const ListPage page = fit_list_page(entries, count, view.from, view.message, machine.console.window_size());
            (void)show_list_page(out, entries, view.rows, page, view.message);
            (void)out.write("\n  > ");
            // After the last page of the games a search found comes the whole list, as its
            // message says; after the whole list's last page, its first again.
            if (page.paged && (page.first + page.count < count || view.rows.empty())) {
                on_enter = View{std::nullopt, view.rows, std::nullopt, page.first + page.count};
            }
        }
        out.flush();

        const std::optional<std::string> line = read_input_line(machine.input);
        if (!line) return;
        if (line->empty()) {
            view = std::move(on_enter);
            continue;
        }
        std::optional<View> next = answer(entries, *line);
        if (!next) return;
        view = std::move(*next);
    }
}

} // namespace

void run_interactive_loop(const Platform& machine, std::vector<GameEntry>& entries,
                          const std::optional<CompanionSettings>& settings, bool use_emoji, std::string_view search) {
    // Not colour, so entered with NO_COLOR too. Ctrl+C, Ctrl+Break and the window's close end
    // the process elsewhere, where the entry point has the console leave it in their stead.
    (void)machine.console.enter_alternate_screen();
    run_screens(machine, entries, settings, use_emoji, search);
    (void)machine.console.leave_alternate_screen();
    machine.output.flush();
}
