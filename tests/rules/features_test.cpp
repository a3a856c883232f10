// Tests of the feature names and the general rules.
#include "rules/features.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(Features, NamesInFeatureOrder) {
    // The position in this array is the feature's index. A name missing at the end would leave an
    // empty view there and fail the comparison, and one too many would not compile.
    const std::string_view expected[FEATURE_COUNT] = {
        "Saturation", "Vibrance", "Brightness & gamma", "Bright night (Dark Boost)", "Zoom", "Crosshair"};
    for (std::size_t i = 0; i < FEATURE_COUNT; ++i) {
        SCOPED_TRACE(i);
        // The enumerator's own value has to equal its position, because the rule tables are
        // indexed by position: index 4 is both value 4 and "Zoom".
        EXPECT_EQ(static_cast<std::size_t>(ALL_FEATURES[i]), i);
        EXPECT_EQ(feature_name(ALL_FEATURES[i]), expected[i]);
    }
}

TEST(Features, GeneralRules) {
    const FeatureRule expected[FEATURE_COUNT] = {
        {Verdict::Ok, "Changes your screen, not the game."},
        {Verdict::Ok, "Same setting as NVIDIA's own Digital Vibrance."},
        {Verdict::Check, "Fine for the look. Using it to see in the dark may count as an unfair advantage."},
        {Verdict::Check, "Lighting up dark spots is often seen as an unfair advantage. Check the rules."},
        {Verdict::Check, "Zooming past the game's own scopes is often seen as an unfair advantage."},
        {Verdict::Check, "An overlay, not inside the game. Not clearly allowed or banned. Check the rules."},
    };
    for (std::size_t i = 0; i < FEATURE_COUNT; ++i) {
        SCOPED_TRACE(feature_name(ALL_FEATURES[i]));
        // Verdict and note are compared apart, so a failure tells which of the two changed.
        EXPECT_EQ(GENERAL_RULES[i].verdict, expected[i].verdict);
        EXPECT_EQ(GENERAL_RULES[i].note, expected[i].note);
    }
}

} // namespace
