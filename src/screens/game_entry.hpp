// One row of the game list, as the list screen and the report read it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "rules/features.hpp"
#include "rules/game_rules.hpp"
#include "scan/installed_game.hpp"
#include "settings/active_features.hpp"

struct GameEntry {
    InstalledGame game;
    const GameRules* rules_record = nullptr; // null when no record matched
    // None without settings. The games of one record, and all the games without one, share
    // theirs until a report works out a game's own (`look_at_machine`).
    std::shared_ptr<const ActiveFeatures> active_features;

    // For a game without a record, filled in by `look_at_machine` before its first report:
    // the anti-cheats whose files its folder holds, and those the public list names for its
    // store id that the folder did not show, each in its own order.
    bool looked_at = false;
    std::vector<std::string_view> folder_anti_cheats;
    std::vector<std::string_view> listed_anti_cheats;
};

// The rules of `entry`: its record's, or GENERAL_RULES for a game without one.
inline const FeatureRules& rules_of(const GameEntry& entry) {
    return entry.rules_record != nullptr ? entry.rules_record->rules : GENERAL_RULES;
}
