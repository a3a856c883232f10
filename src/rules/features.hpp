// The six features of Duskmere Saturation, the three verdicts and the general rules.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class Feature : std::uint8_t { Saturation, Vibrance, BrightnessGamma, DarkBoost, Zoom, Crosshair };
inline constexpr std::size_t FEATURE_COUNT = 6;

// The six features in their fixed order.
inline constexpr std::array<Feature, FEATURE_COUNT> ALL_FEATURES = {
    Feature::Saturation, Feature::Vibrance, Feature::BrightnessGamma,
    Feature::DarkBoost,  Feature::Zoom,     Feature::Crosshair};

enum class Verdict : std::uint8_t { Ok = 0, Check = 1, No = 2 };

// A verdict and the static note that explains it.
struct FeatureRule {
    Verdict verdict;
    std::string_view note;
};

using FeatureRules = std::array<FeatureRule, FEATURE_COUNT>;

// The rules for every game that has no record of its own.
extern const FeatureRules GENERAL_RULES;

// The display name of `feature`, such as "Bright night (Dark Boost)".
std::string_view feature_name(Feature feature);
