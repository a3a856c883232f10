// What the companion program does in one game, worked out from its settings.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "rules/features.hpp"
#include "settings/companion_settings.hpp"

// What the companion program does with one feature in one game.
struct FeatureSetting {
    std::string text; // printed unchanged by the report
    bool on = false;  // the feature is active and changes the picture
};

struct ActiveFeatures {
    std::array<FeatureSetting, FEATURE_COUNT> feature_settings; // in Feature order
    std::optional<std::string> look_name;                       // the game's own look, when one applies
};

// The six feature settings and the look name for a game with executables `exe_names`
// (lower case; empty for a game without a record).
ActiveFeatures evaluate_features(const CompanionSettings& settings, std::span<const std::string_view> exe_names);
