// What the bench's Windows timing programs share: their arguments as UTF-8, milliseconds of an
// elapsed time, a median, and a figure as they print it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "text/utf.hpp"

// The arguments after the program's own path, as UTF-8.
inline std::vector<std::string> arguments_of(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(utf16_to_utf8_lossy(std::u16string_view(reinterpret_cast<const char16_t*>(argv[i]),
                                                                    std::char_traits<wchar_t>::length(argv[i]))));
    }
    return arguments;
}

inline double milliseconds_of(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

// The middle one of `times` (not empty), the upper of the two middle ones for an even count.
inline double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// `value` with three decimals.
inline std::string figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}
