// The run driver: stages, options and the three modes.
#pragma once

#include <string>
#include <vector>

#include <optional>

#include "platform/platform.hpp"
#include "screens/game_entry.hpp"
#include "settings/companion_settings.hpp"

// Runs the one mode that `arguments` choose (list once, report once, or the loop) over the
// built list `entries` (a report fills in what its entry learns from the machine, with
// `settings`); a --game number outside the list is reported to `errors`. Returns the exit
// status: 1 for that number, 0 otherwise.
int run_mode(const Platform& machine, Output& errors, const std::vector<std::string>& arguments,
             std::vector<GameEntry>& entries, const std::optional<CompanionSettings>& settings, bool use_emoji);

// Runs the program on `machine` with `arguments` (the program path first), writing what goes
// to standard error to `errors`; returns the exit status: 2 for an argument that is no option
// (and not the value of the first --game), before anything is read.
int run_program(const Platform& machine, Output& errors, const std::vector<std::string>& arguments);
