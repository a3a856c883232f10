// Column widths of console text from the generated tables, and cutting and wrapping by columns.
#include "text/columns.hpp"

#include <algorithm>
#include <array>

#include "text/unicode_tables.hpp"
#include "text/utf8_decode.hpp"

namespace {

template <std::size_t N>
bool in_ranges(const std::array<CodePointRange, N>& ranges, char32_t c) {
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                        [](char32_t value, const CodePointRange& r) { return value < r.first; });
    return after != ranges.begin() && c <= std::prev(after)->last;
}

constexpr char32_t EMOJI_FORM = 0xFE0F;
constexpr std::string_view ELLIPSIS = "\u2026";

// The length of the control sequence at `at` of `text` (ESC "[", parameter and intermediate
// bytes, one final byte); 0 when none starts there.
std::size_t control_sequence_length(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size() || text[at] != '\x1b' || text[at + 1] != '[') return 0;
    std::size_t end = at + 2;
    while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x3f) ++end;
    if (end == text.size() || text[end] < 0x40 || text[end] > 0x7e) return 0;
    return end + 1 - at;
}

// One thing a console draws: a character with the marks after it, or a control sequence.
struct Cluster {
    std::size_t length; // in bytes
    std::size_t columns;
};

// The cluster that starts at `at` (less than the size) of `text`.
Cluster next_cluster(std::string_view text, std::size_t at) {
    if (const std::size_t sequence = control_sequence_length(text, at)) return {sequence, 0};
    const Utf8Step first = decode_utf8(text, at);
    std::size_t columns = first.valid ? character_columns(first.code_point) : 1;
    std::size_t end = at + first.length;
    while (end < text.size()) {
        const Utf8Step next = decode_utf8(text, end);
        if (!next.valid || character_columns(next.code_point) != 0) break;
        if (next.code_point == EMOJI_FORM && columns == 1) columns = 2;
        end += next.length;
    }
    return {end - at, columns};
}

// Appends `item` to `lines`, breaking it between clusters where it is wider than a line; the
// last line is the one being filled, of `used` columns, with `room` columns in all.
void break_into(std::vector<std::string>& lines, std::size_t& used, std::string_view item, std::size_t room,
                std::size_t width) {
    std::size_t at = 0;
    while (at < item.size()) {
        const Cluster cluster = next_cluster(item, at);
        if (used + cluster.columns > room && used > 0) {
            lines.emplace_back();
            used = 0;
            room = width;
        }
        lines.back().append(item.substr(at, cluster.length));
        used += cluster.columns;
        at += cluster.length;
    }
}

} // namespace

std::size_t character_columns(char32_t c) {
    if (c < 0x300) return c == 0 ? 0 : 1;
    if (in_ranges(ZERO_WIDTH_RANGES, c)) return 0;
    if (in_ranges(WIDE_RANGES, c)) return 2;
    return 1;
}

std::size_t text_columns(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Cluster cluster = next_cluster(text, at);
        columns += cluster.columns;
        at += cluster.length;
    }
    return columns;
}

std::string cut_to_columns(std::string_view text, std::size_t width) {
    if (text_columns(text) <= width) return std::string(text);
    if (width == 0) return {};
    std::string cut;
    std::size_t used = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Cluster cluster = next_cluster(text, at);
        if (used + cluster.columns > width - 1) break;
        cut.append(text.substr(at, cluster.length));
        used += cluster.columns;
        at += cluster.length;
    }
    cut += ELLIPSIS;
    return cut;
}

std::vector<std::string> wrap_items(std::span<const std::string> items, std::string_view separator,
                                    std::size_t first_width, std::size_t width) {
    std::vector<std::string> lines;
    if (items.empty()) return lines;
    std::string_view break_mark = separator;
    while (!break_mark.empty() && break_mark.back() == ' ') break_mark.remove_suffix(1);
    const std::size_t separator_columns = text_columns(separator);
    const std::size_t mark_columns = text_columns(break_mark);

    lines.emplace_back();
    std::size_t used = 0;
    std::size_t room = first_width;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t columns = text_columns(items[i]);
        // An item that another follows leaves room for the mark a break after it would need.
        const std::size_t after = i + 1 < items.size() ? mark_columns : 0;
        if (i > 0) {
            if (used + separator_columns + columns + after <= room) {
                lines.back() += separator;
                used += separator_columns;
            } else {
                lines.back() += break_mark;
                lines.emplace_back();
                used = 0;
                room = width;
            }
        }
        if (used + columns + after <= room) {
            lines.back() += items[i];
            used += columns;
        } else {
            break_into(lines, used, items[i], room > after ? room - after : 0, width > after ? width - after : 0);
        }
        if (lines.size() > 1) room = width;
    }
    return lines;
}

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) words.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}
