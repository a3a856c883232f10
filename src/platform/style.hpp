// The style escapes and the banner that begins every screen.
#pragma once

#include <string_view>

#include "platform/platform.hpp"

inline constexpr std::string_view LILAC = "\x1b[38;2;201;182;255m";
inline constexpr std::string_view BOLD = "\x1b[1m";
inline constexpr std::string_view GREY = "\x1b[90m";
inline constexpr std::string_view YELLOW = "\x1b[93m";
inline constexpr std::string_view RED = "\x1b[91m";
inline constexpr std::string_view GREEN = "\x1b[92m";
inline constexpr std::string_view RESET = "\x1b[0m";
inline constexpr std::string_view CLEAR_SCREEN = "\x1b[2J\x1b[3J\x1b[H";

// Writes the three banner lines; false at the first failed write.
[[nodiscard]] bool print_banner(Output& out);
