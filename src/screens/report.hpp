// The report screen of one game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "screens/game_entry.hpp"

// Writes the report of `entry`, labels as emoji when `use_emoji` is set, in lines of at most
// `width` columns where they can be broken (`report_lines`); false at the first failed write,
// after which nothing more is written.
[[nodiscard]] bool show_report(Output& out, const GameEntry& entry, bool use_emoji, std::size_t width = SIZE_MAX);

// The lines of the report of `entry` below the banner, each a whole line with its line feed, and
// how many of them, from the first, hold the game's name.
struct ReportLines {
    std::vector<std::string> lines;
    std::size_t name_lines = 1;
};

// The report of `entry` below the banner, fitted to `width` columns: the name, a note and each
// line of plain text wrapped between words (a note at its own indent), the details line and the
// legend between their items; a feature line is never broken.
ReportLines report_lines(const GameEntry& entry, bool use_emoji, std::size_t width = SIZE_MAX);

// The part of a report a window shows: the banner or not, the name's lines, then `lines` from
// `first` to `end` (not included).
struct ReportPage {
    bool banner = true;
    std::size_t first = 0;
    std::size_t end = 0;
    // The page shows the report's end; otherwise Enter shows the rest.
    bool last = true;
};

// The page of a report of `lines` that goes on at line `first` (0: the top), in a window of
// `window` (none: the whole report), above a prompt of `last_prompt` lines on the report's last
// page and of `more_prompt` lines on the others. The banner is left out first; a report still too
// tall is shown from its name down in pages, each beginning with the name and showing one line
// more at least.
ReportPage fit_report_page(const ReportLines& lines, std::size_t first, std::size_t more_prompt,
                           std::size_t last_prompt, const std::optional<WindowSize>& window);

// Writes `page` of the report `lines`, banner included when the page has it; false at the first
// failed write.
[[nodiscard]] bool show_report_page(Output& out, const ReportLines& lines, const ReportPage& page);

// `name` followed by spaces up to a width of 27 characters.
std::string pad_feature_name(std::string_view name);

// The display names, in Feature order, of the features that are on in `entry` and whose
// rule has `verdict`; empty in rules-only mode.
std::vector<std::string_view> on_features_with_verdict(const GameEntry& entry, Verdict verdict);
