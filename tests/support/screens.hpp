// The screens of an output that clears the screen before each one.
#pragma once

#include <string>
#include <vector>

#include "support/escapes.hpp"

// The screens the loop drew into `output`: what follows each screen clear, up to the next.
inline std::vector<std::string> screens_of(const std::string& output) {
    std::vector<std::string> screens;
    const std::string clear = T_CLEAR;
    std::size_t at = output.find(clear);
    while (at != std::string::npos) {
        const std::size_t next = output.find(clear, at + clear.size());
        screens.push_back(
            output.substr(at + clear.size(), next == std::string::npos ? std::string::npos : next - at - clear.size()));
        at = next;
    }
    return screens;
}
