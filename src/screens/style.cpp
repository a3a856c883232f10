// The verdict labels and colours, and the banner that begins every screen.
#include "screens/style.hpp"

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

bool print_banner(Output& out) {
    const std::string title = styled_line(std::string(LILAC) + std::string(BOLD), "\u263e  DUSKMERE GAME CHECKER");
    return out.write("\n") && out.write(title) && out.write("\n");
}
