// Test-local names of the console's escape sequences and the banner, for spelling expected screens.
#pragma once

// String-literal macros so that expected screens can be written as one concatenated literal,
// independent of the program's own constants. ESC is the byte 0x1B.
#define T_LILAC "\x1b[38;2;201;182;255m"
#define T_BOLD "\x1b[1m"
#define T_GREY "\x1b[90m"
#define T_YELLOW "\x1b[93m"
#define T_RED "\x1b[91m"
#define T_GREEN "\x1b[92m"
#define T_RESET "\x1b[0m"
// Erase the screen, cursor to the top left (the scroll-back stays).
#define T_CLEAR "\x1b[2J\x1b[H"
// Into the console's alternate screen, and back to the screen as it was.
#define T_ALT_SCREEN_ON "\x1b[?1049h"
#define T_ALT_SCREEN_OFF "\x1b[?1049l"

// The three lines that begin every screen: empty, the title (U+263E, two spaces, the name), empty.
#define T_BANNER                                                                                                       \
    "\n"                                                                                                               \
    "  " T_LILAC T_BOLD "\xe2\x98\xbe"                                                                                 \
    "  DUSKMERE GAME CHECKER" T_RESET "\n"                                                                             \
    "\n"
