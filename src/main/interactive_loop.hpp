// The interactive loop: list, pick, report, back, until "q" or end of input.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "screens/game_entry.hpp"

// The next line of standard input with its White_Space trimmed; none at end of input, on a
// read failure, or when the line is not valid UTF-8.
std::optional<std::string> read_input_line(Input& in);

// Runs the loop over `entries` until the player quits or input ends.
void run_interactive_loop(const Platform& machine, const std::vector<GameEntry>& entries, bool use_emoji);
