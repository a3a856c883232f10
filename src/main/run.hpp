// The run driver: stages, options and the three modes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "rules/game_entry.hpp"

// The value of a list number (one optional '+', then ASCII digits, within 64 bits); none
// for any other text.
std::optional<std::uint64_t> parse_list_number(std::string_view text);

// Runs the one mode that `arguments` choose (list once, report once, or the loop) over the
// built list `entries`.
void run_mode(const Platform& machine, const std::vector<std::string>& arguments,
              const std::vector<GameEntry>& entries, bool use_emoji, bool settings_found);

// Runs the program on `machine` with `arguments` (the program path first); returns the exit status.
int run_program(const Platform& machine, const std::vector<std::string>& arguments);
