// What the report of a game without a rules record learns from the machine, once.
#pragma once

#include <optional>

#include "platform/platform.hpp"
#include "screens/game_entry.hpp"
#include "settings/companion_settings.hpp"

// Before the first report of a game without a record: reads what its source keeps for its
// report (`report_facts`: for a GOG game or an Uninstall program, from the registry key where
// it was found), looks at its install folder (on a fixed drive only), takes the anti-cheats
// its files show and those the public list names for its Steam app id or Epic namespace, and,
// when `settings` are present, works out its feature settings again with its executables
// (those its source names and those the look saw), so that a per-game look for one of them
// applies. Does nothing for a game with a record or one already looked at, so that each game's
// facts are read at most once.
void look_at_machine(const Platform& machine, const std::optional<CompanionSettings>& settings, GameEntry& entry);
