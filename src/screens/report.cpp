// The report screen: one game's verdicts, the player's settings, the notes and the summary.
#include "screens/report.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include "scan/game_folder.hpp"
#include "screens/style.hpp"
#include "text/columns.hpp"
#include "text/utf.hpp"

namespace {

// Shared by `pad_feature_name` and the fit test in `add_feature`: the padding and the columns
// reckoned for the name have to agree, or a setting would be put beside or below its name wrongly.
constexpr std::size_t FEATURE_NAME_WIDTH = 27;

// The names with ", " between them; an empty list gives an empty text.
std::string joined(const std::vector<std::string_view>& names) {
    std::string result;
    for (std::string_view name : names) {
        if (!result.empty()) result += ", ";
        result += name;
    }
    return result;
}

void append(std::vector<std::string>& lines, std::vector<std::string> more) {
    for (std::string& line : more) lines.push_back(std::move(line));
}

// The grey line under the name. The source comes first and is always there, so the list of items
// is never empty; each later item is added only when `entry` has it.
std::vector<std::string> details_lines(const GameEntry& entry, std::size_t width) {
    std::vector<std::string> items;
    items.emplace_back(entry.game.source);
    if (entry.rules_record != nullptr && !entry.rules_record->anti_cheat.empty()) {
        items.emplace_back(entry.rules_record->anti_cheat);
    }
    // A game without a record: what its folder shows, then what the public list claims.
    if (!entry.folder_anti_cheats.empty()) items.push_back(found_in_folder_item(entry.folder_anti_cheats));
    if (!entry.listed_anti_cheats.empty()) items.push_back(joined(entry.listed_anti_cheats) + " per AreWeAntiCheatYet");
    if (entry.active_features && entry.active_features->look_name) {
        items.push_back("uses its own look \"" + displayable(*entry.active_features->look_name) + "\"");
    }
    return wrapped_lines("  ", "  ", GREY, items, " \u00b7 ", width);
}

// The line of feature `index` and, for a feature that is on (or shown by its rules alone) with a
// verdict that is not low risk, its note's lines.
void add_feature(std::vector<std::string>& lines, const GameEntry& entry, std::size_t index, bool use_emoji,
                 std::size_t width) {
    const FeatureRule& rule = rules_of(entry)[index];
    // Null in rules-only mode. The feature then has no setting text and does not count as off, so
    // it keeps its verdict's colour and its note.
    const FeatureSetting* setting = entry.active_features ? &entry.active_features->feature_settings[index] : nullptr;
    const std::string padded = pad_feature_name(feature_name(ALL_FEATURES[index]));
    const std::string_view text = setting != nullptr ? std::string_view(setting->text) : std::string_view();

    std::string line = "   ";
    line += verdict_label(rule.verdict, use_emoji);
    line += "  ";
    const bool off = setting != nullptr && !setting->on;
    // In a window too narrow for the setting beside the name, the setting goes under it.
    const std::size_t indent = text_columns(line);
    // The 1 is the space after the padded name. With an indent of 9 the setting begins after 9 +
    // 27 + 1 = 37 columns, so at a width of 60 a text of 23 columns stays beside the name and one
    // of 24 goes below it.
    const bool setting_below = !text.empty() && indent + FEATURE_NAME_WIDTH + 1 + text_columns(text) > width;
    // A feature that is off is grey to the end, its setting included; for one that is on, the
    // reset comes before the setting, so only the name has the verdict's colour.
    if (off) {
        line += GREY;
        line += padded;
        line += " ";
        if (!setting_below) line += text;
        line += RESET;
        line += "\n";
    } else {
        line += verdict_colour(rule.verdict);
        line += padded;
        line += RESET;
        line += " ";
        if (!setting_below) line += text;
        line += "\n";
    }
    lines.push_back(std::move(line));
    // Indented by the columns before the name, so that the setting begins right under it.
    if (setting_below) append(lines, wrapped_text(std::string(indent, ' '), off ? GREY : "", text, width));
    if (off) return;
    if (rule.verdict == Verdict::Ok) return;
    append(lines, wrapped_text("        ", GREY, rule.note, width));
}

// The summary's lines, or none when the report has none.
std::vector<std::string> summary_lines(const GameEntry& entry, std::size_t width) {
    const std::vector<std::string_view> to_turn_off = on_features_with_verdict(entry, Verdict::No);
    const std::string style = std::string(to_turn_off.empty() ? GREEN : RED) + std::string(BOLD);
    if (!to_turn_off.empty())
        return wrapped_text("  ", style, "Turn off before playing: " + joined(to_turn_off), width);
    bool any_on = false;
    if (entry.active_features) {
        for (const FeatureSetting& setting : entry.active_features->feature_settings) any_on = any_on || setting.on;
    }
    // No feature that is on has the verdict `No` here, so without a `Check` among them all are low
    // risk. With a `Check`, or with nothing on (rules-only mode included), the sentence would
    // mislead and is left out.
    if (!any_on || !on_features_with_verdict(entry, Verdict::Check).empty()) return {};
    return wrapped_text("  ", style, "Everything you have on is low risk here.", width);
}

std::vector<std::string> legend_lines(bool use_emoji, std::size_t width) {
    const std::string items[] = {
        verdict_label(Verdict::Ok, use_emoji) + " low risk",
        verdict_label(Verdict::Check, use_emoji) + " check the game's rules",
        verdict_label(Verdict::No, use_emoji) + " the game's rules say no",
    };
    return wrapped_lines("  ", "  ", "", items, "   ", width);
}

// The lines naming the public statements behind a record's rules, from their shown texts in
// the record's order, broken only between two of them; none for a record without sources.
std::vector<std::string> sources_lines(std::span<const std::string_view> sources, std::size_t width) {
    if (sources.empty()) return {};
    std::vector<std::string> items;
    items.reserve(sources.size());
    for (const std::string_view source : sources) items.emplace_back(source);
    // The heading is made part of the first item, so no line break can come between it and the
    // first source.
    items.front().insert(0, "Sources: ");
    return wrapped_lines("  ", "  ", GREY, items, "; ", width);
}

} // namespace

ReportLines report_lines(const GameEntry& entry, bool use_emoji, std::size_t width) {
    ReportLines report;
    std::vector<std::string>& lines = report.lines;
    lines = wrapped_text("  ", BOLD, displayable(entry.game.name), width);
    // Taken before anything else is appended, while `lines` holds only the wrapped name;
    // `fit_report_page` and `show_report_page` rely on it to repeat the name on every page.
    report.name_lines = lines.size();
    append(lines, details_lines(entry, width));
    lines.emplace_back("\n");
    for (std::size_t i = 0; i < FEATURE_COUNT; ++i) add_feature(lines, entry, i, use_emoji, width);
    lines.emplace_back("\n");
    append(lines, summary_lines(entry, width));
    if (entry.rules_record != nullptr) append(lines, sources_lines(entry.rules_record->sources, width));
    if (entry.rules_record == nullptr) {
        append(lines,
               wrapped_text("  ", GREY, "No rules on file for this game, so these are the general rules.", width));
    }
    lines.emplace_back("\n");
    append(lines, legend_lines(use_emoji, width));
    append(lines, wrapped_text("  ", GREY, "A guide from what each game says publicly, not a promise.", width));
    return report;
}

bool show_report(Output& out, const GameEntry& entry, bool use_emoji, std::size_t width) {
    return print_banner(out) && write_lines(out, report_lines(entry, use_emoji, width).lines);
}

ReportPage fit_report_page(const ReportLines& report, std::size_t first, std::size_t more_prompt,
                           std::size_t last_prompt, const std::optional<WindowSize>& window) {
    const std::size_t count = report.lines.size();
    // Never above `count`, which the clamp below needs for its bounds to be in order.
    const std::size_t top = std::min(report.name_lines, count);
    ReportPage page{true, top, count, true};
    if (!window || (first <= top && BANNER_LINES + count + last_prompt <= window->rows)) return page;
    page.banner = false;
    if (first <= top && count + last_prompt <= window->rows) return page;
    // The name's lines are written apart from the range, so the range begins after them at the
    // earliest.
    page.first = std::clamp(first, top, count);
    if (top + (count - page.first) + last_prompt <= window->rows) return page;
    // The sizes are unsigned: without the test, a window shorter than the name and the prompt
    // would wrap round to a huge room.
    const std::size_t room = window->rows > top + more_prompt ? window->rows - top - more_prompt : 0;
    // One line at least, even with no room, so that paging always moves on.
    page.end = std::min(count, page.first + std::max<std::size_t>(room, 1));
    page.last = page.end == count;
    return page;
}

bool show_report_page(Output& out, const ReportLines& report, const ReportPage& page) {
    if (page.banner && !print_banner(out)) return false;
    const std::span<const std::string> lines(report.lines);
    // `page` must come from `fit_report_page` for this same report, since the range is not checked
    // against its lines here.
    return write_lines(out, lines.first(std::min(report.name_lines, lines.size()))) &&
           write_lines(out, lines.subspan(page.first, page.end - page.first));
}

std::string pad_feature_name(std::string_view name) {
    std::string padded(name);
    // Counted in characters, not bytes, so a name with letters outside ASCII gets the right number
    // of spaces; a name of 10 characters gets 17. A longer name than the width is kept whole.
    const std::size_t length = count_scalars(name);
    if (length < FEATURE_NAME_WIDTH) padded.append(FEATURE_NAME_WIDTH - length, ' ');
    return padded;
}

std::vector<std::string_view> on_features_with_verdict(const GameEntry& entry, Verdict verdict) {
    std::vector<std::string_view> names;
    if (!entry.active_features) return names;
    for (std::size_t i = 0; i < FEATURE_COUNT; ++i) {
        // The index `i` stands for the same feature in the rules, the settings and `ALL_FEATURES`,
        // so the three must keep one order.
        if (rules_of(entry)[i].verdict == verdict && entry.active_features->feature_settings[i].on) {
            names.push_back(feature_name(ALL_FEATURES[i]));
        }
    }
    return names;
}
