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
// `settings`); a --game number outside the list is reported to `errors`, and so is a --game
// name that finds no game or several when standard input is no console. Returns the exit
// status: 1 for those, 0 otherwise.
int run_mode(const Platform& machine, Output& errors, const std::vector<std::string>& arguments,
             std::vector<GameEntry>& entries, const std::optional<CompanionSettings>& settings, bool use_emoji);

// Runs the program on `machine` with `arguments` (the program path first), writing what goes
// to standard error to `errors`; returns the exit status: 2, before anything is read, for a
// second --game, a --game without its value, or an argument that is no option (and not the
// value of the first --game).
int run_program(const Platform& machine, Output& errors, const std::vector<std::string>& arguments);
