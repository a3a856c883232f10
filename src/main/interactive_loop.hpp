// The interactive loop: list, pick by number or name, report, back, until "q" or end of input.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "screens/game_entry.hpp"
#include "settings/companion_settings.hpp"

// The next line of standard input with its White_Space trimmed; none at end of input, on a
// read failure, or when the line is not valid UTF-8.
std::optional<std::string> read_input_line(Input& in);

// Writes the report of `entry` to the machine's output: every report the program shows, once
// or in the loop, is written here. A game without a record is looked at on the machine before
// its first report (`look_at_machine`, with `settings`). False at the first failed write.
[[nodiscard]] bool show_entry_report(const Platform& machine, GameEntry& entry,
                                     const std::optional<CompanionSettings>& settings, bool use_emoji);

// Runs the loop over `entries` until the player quits or input ends, in the console's alternate
// screen: it is entered before the first screen and left right after the last bytes, however
// the loop ends. With a non-empty `search`, the first screen answers that search text as if it
// had been typed at the list's prompt (it is taken as a name even when it reads as a number).
void run_interactive_loop(const Platform& machine, std::vector<GameEntry>& entries,
                          const std::optional<CompanionSettings>& settings, bool use_emoji,
                          std::string_view search = {});
