// The verdict labels and colours, the banner that begins every screen, and the outputs without
// colour or without escapes.
#include "screens/style.hpp"

#include "text/columns.hpp"

std::string verdict_label(Verdict verdict, bool emoji) {
    if (emoji) {
        switch (verdict) {
        case Verdict::Ok: return "\u2705";
        // U+FE0F asks for the emoji form of the warning sign, which would otherwise be drawn
        // as a narrow text symbol; the trailing space belongs to the label.
        case Verdict::Check: return "\u26a0\ufe0f ";
        case Verdict::No: break;
        }
        return "\u274c";
    }
    std::string_view tag = "[NO]";
    if (verdict == Verdict::Ok) tag = "[OK]";
    if (verdict == Verdict::Check) tag = "[!!]";
    std::string label(verdict_colour(verdict));
    label += tag;
    label += RESET;
    return label;
}

std::string_view verdict_colour(Verdict verdict) {
    switch (verdict) {
    case Verdict::Ok: return GREEN;
    case Verdict::Check: return YELLOW;
    case Verdict::No: break;
    }
    return RED;
}

std::string styled_line(std::string_view style, std::string_view text) {
    std::string line = "  ";
    line += style;
    line += text;
    line += RESET;
    line += '\n';
    return line;
}

std::size_t line_width(const std::optional<WindowSize>& window) {
    if (!window) return SIZE_MAX;
    return window->columns > 1 ? window->columns - 1 : 1;
}

std::vector<std::string> wrapped_lines(std::string_view first_indent, std::string_view indent, std::string_view style,
                                       std::span<const std::string> items, std::string_view separator,
                                       std::size_t width) {
    const std::size_t first_columns = text_columns(first_indent);
    const std::size_t indent_columns = text_columns(indent);
    const auto room = [width](std::size_t taken) { return width > taken ? width - taken : 1; };
    const std::vector<std::string> parts = wrap_items(items, separator, room(first_columns), room(indent_columns));
    std::vector<std::string> lines;
    lines.reserve(parts.size());
    for (const std::string& part : parts) {
        std::string line(lines.empty() ? first_indent : indent);
        line += style;
        line += part;
        if (!style.empty()) line += RESET;
        line += '\n';
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> wrapped_text(std::string_view indent, std::string_view style, std::string_view text,
                                      std::size_t width) {
    if (width == SIZE_MAX || text_columns(indent) + text_columns(text) <= width) {
        std::string line(indent);
        line += style;
        line += text;
        if (!style.empty()) line += RESET;
        line += '\n';
        return {line};
    }
    const std::vector<std::string> words = words_of(text);
    return wrapped_lines(indent, indent, style, words, " ", width);
}

bool write_lines(Output& out, std::span<const std::string> lines) {
    for (const std::string& line : lines) {
        if (!out.write(line)) return false;
    }
    return true;
}

bool print_banner(Output& out) {
    const std::string title = styled_line(std::string(LILAC) + std::string(BOLD), "\u263e  DUSKMERE GAME CHECKER");
    return out.write("\n") && out.write(title) && out.write("\n");
}

std::string without_colour(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t escape = text.find('\x1b', at);
        if (escape == std::string_view::npos) break;
        // A select-graphic-rendition sequence: ESC [ then digits and semicolons, then m.
        std::size_t end = escape + 1;
        if (end < text.size() && text[end] == '[') {
            ++end;
            while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == ';')) ++end;
        }
        const bool colour = end > escape + 1 && end < text.size() && text[end] == 'm';
        kept.append(text.substr(at, escape - at));
        if (colour) {
            at = end + 1;
        } else {
            kept += '\x1b';
            at = escape + 1;
        }
    }
    kept.append(text.substr(at));
    return kept;
}

bool ColourlessOutput::write(std::string_view bytes) {
    const std::string kept = without_colour(bytes);
    return kept.empty() || out_.write(kept);
}

namespace {

// The length of the control sequence at the start of `text` (ESC "[", bytes 0x30 to 0x3F, bytes
// 0x20 to 0x2F, one byte 0x40 to 0x7E); 0 when `text` does not start with a whole one.
std::size_t control_sequence_length(std::string_view text) {
    if (text.size() < 3 || text[0] != '\x1b' || text[1] != '[') return 0;
    std::size_t end = 2;
    while (end < text.size() && text[end] >= 0x30 && text[end] <= 0x3f) ++end;
    while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x2f) ++end;
    if (end == text.size() || text[end] < 0x40 || text[end] > 0x7e) return 0;
    return end + 1;
}

constexpr std::string_view ERASE_SCREEN = "\x1b[2J";

} // namespace

bool EscapelessOutput::write(std::string_view bytes) {
    std::string kept;
    kept.reserve(bytes.size());
    bool ok = true;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t escape = bytes.find('\x1b', at);
        if (escape == std::string_view::npos) break;
        kept.append(bytes.substr(at, escape - at));
        const std::size_t length = control_sequence_length(bytes.substr(escape));
        if (length == 0) {
            kept += '\x1b';
            at = escape + 1;
            continue;
        }
        if (bytes.substr(escape, length) == ERASE_SCREEN) {
            // The console's calls act at once, past the output's buffer: what was written
            // before the clear goes out first.
            if (!kept.empty()) ok = out_.write(kept) && ok;
            kept.clear();
            ok = out_.flush() && ok;
            ok = console_.clear() && ok;
        }
        at = escape + length;
    }
    kept.append(bytes.substr(at));
    if (!kept.empty()) ok = out_.write(kept) && ok;
    return ok;
}
