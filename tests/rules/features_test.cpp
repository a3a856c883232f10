// Tests of the feature names, the verdict labels and colours, and the general rules.
#include "rules/features.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/escapes.hpp"

namespace {

TEST(Features, NamesInFeatureOrder) {
    const std::string_view expected[FEATURE_COUNT] = {
        "Saturation", "Vibrance", "Brightness & gamma", "Bright night (Dark Boost)", "Zoom", "Crosshair"};
    for (std::size_t i = 0; i < FEATURE_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<std::size_t>(ALL_FEATURES[i]), i);
        EXPECT_EQ(feature_name(ALL_FEATURES[i]), expected[i]);
    }
}

TEST(Features, LabelBytes) {
    struct Case {
        Verdict verdict;
        bool emoji;
        std::string_view expected;
    };
    const Case cases[] = {
        {Verdict::Ok, false, T_GREEN "[OK]" T_RESET},
        {Verdict::Check, false, T_YELLOW "[!!]" T_RESET},
        {Verdict::No, false, T_RED "[NO]" T_RESET},
        // Emoji labels carry no colour; only the warning sign has a space of its own.
        {Verdict::Ok, true, "\xe2\x9c\x85"},
        {Verdict::Check, true, "\xe2\x9a\xa0\xef\xb8\x8f\x20"},
        {Verdict::No, true, "\xe2\x9d\x8c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.verdict) << (c.emoji ? " emoji" : " text"));
        EXPECT_EQ(verdict_label(c.verdict, c.emoji), c.expected);
    }
    EXPECT_EQ(verdict_label(Verdict::No, false).size(), 13U);
    EXPECT_EQ(verdict_label(Verdict::Check, true).size(), 7U);
}

TEST(Features, ColoursMatchTextLabels) {
    EXPECT_EQ(verdict_colour(Verdict::Ok), T_GREEN);
    EXPECT_EQ(verdict_colour(Verdict::Check), T_YELLOW);
    EXPECT_EQ(verdict_colour(Verdict::No), T_RED);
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
        EXPECT_EQ(GENERAL_RULES[i].verdict, expected[i].verdict);
        EXPECT_EQ(GENERAL_RULES[i].note, expected[i].note);
    }
}

} // namespace
