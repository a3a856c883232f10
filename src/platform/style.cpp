// The banner that begins every screen.
#include "platform/style.hpp"

#include <string>

// Builds the styled title line first, then writes three pieces; && stops at the first failed
// write.
bool print_banner(Output& out) {
    std::string title = "  ";
    title += LILAC;
    title += BOLD;
    title += "\u263e  DUSKMERE GAME CHECKER";
    title += RESET;
    title += "\n";
    return out.write("\n") && out.write(title) && out.write("\n");
}
