// What the companion program does in one game, worked out from its settings.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/game_entry.hpp"
#include "settings/companion_settings.hpp"

struct ActiveFeatures {
    std::vector<FeatureSetting> feature_settings; // always six, in Feature order
    std::optional<std::string> look_name;         // the game's own look, when one applies
};

// The six feature settings and the look name for a game with executables `exe_names`
// (empty for a game without a record).
ActiveFeatures evaluate_features(const CompanionSettings& settings, std::span<const std::string_view> exe_names);
