// The values of the general rules, shared by the general-rules table and the game records that repeat them.
#pragma once

#include "rules/features.hpp"

// The general rules as a constant expression, so that the game records built from them are
// fixed at compile time instead of being copied during start-up.
inline constexpr FeatureRules GENERAL_RULE_VALUES = {{
    {Verdict::Ok, "Changes your screen, not the game."},
    {Verdict::Ok, "Same setting as NVIDIA's own Digital Vibrance."},
    {Verdict::Check, "Fine for the look. Using it to see in the dark may count as an unfair advantage."},
    {Verdict::Check, "Lighting up dark spots is often seen as an unfair advantage. Check the rules."},
    {Verdict::Check, "Zooming past the game's own scopes is often seen as an unfair advantage."},
    {Verdict::Check, "An overlay, not inside the game. Not clearly allowed or banned. Check the rules."},
}};
