// One row of the game list, as the list screen and the report read it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/features.hpp"
#include "rules/game_rules.hpp"
#include "scan/installed_game.hpp"

// What the companion program does with one feature in one game.
struct FeatureSetting {
    std::string text; // printed unchanged by the report
    bool on = false;  // the feature is active and changes the picture
};

struct GameEntry {
    InstalledGame game;
    std::vector<FeatureSetting> feature_settings; // empty without settings, else six in Feature order
    std::optional<std::string> look_name;         // the game's own look, when one applies
    FeatureRules rules;                           // the record's, or GENERAL_RULES
    const GameRules* rules_record = nullptr;      // null when no record matched
};
