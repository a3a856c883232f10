// The feature names, the verdict labels and colours, and the general rules.
#include "rules/features.hpp"

#include "platform/style.hpp"
#include "rules/general_rules_values.hpp"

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
    return "Crosshair";
}

std::string verdict_label(Verdict verdict, bool emoji) {
    if (emoji) {
        switch (verdict) {
        case Verdict::Ok: return "\u2705";
        // U+FE0F asks for the emoji form of the warning sign, which would otherwise be drawn
        // as a narrow text symbol; the trailing space belongs to the label.
        case Verdict::Check: return "\u26a0\ufe0f ";
        case Verdict::No: break;
        }
        return "\u274c";
    }
    std::string_view tag = "[NO]";
    if (verdict == Verdict::Ok) tag = "[OK]";
    if (verdict == Verdict::Check) tag = "[!!]";
    std::string label(verdict_colour(verdict));
    label += tag;
    label += RESET;
    return label;
}

std::string_view verdict_colour(Verdict verdict) {
    switch (verdict) {
    case Verdict::Ok: return GREEN;
    case Verdict::Check: return YELLOW;
    case Verdict::No: break;
    }
    return RED;
}
