// The feature names and the general rules.
#include "rules/features.hpp"

#include "rules/general_rules_values.hpp"

// Fixes the general rules at compile time and turns a Feature into its display name.
constinit const FeatureRules GENERAL_RULES = GENERAL_RULE_VALUES;

std::string_view feature_name(Feature feature) {
    switch (feature) {
    case Feature::Saturation: return "Saturation";
    case Feature::Vibrance: return "Vibrance";
    case Feature::BrightnessGamma: return "Brightness & gamma";
    case Feature::DarkBoost: return "Bright night (Dark Boost)";
    case Feature::Zoom: return "Zoom";
    case Feature::Crosshair: break;
    }
    // Crosshair leaves the switch by break, so every path returns a name.
    return "Crosshair";
}
