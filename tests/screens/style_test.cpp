// Tests of the verdict labels and colours.
#include "screens/style.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/escapes.hpp"

namespace {

TEST(VerdictLabels, LabelBytes) {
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

TEST(VerdictLabels, ColoursMatchTextLabels) {
    EXPECT_EQ(verdict_colour(Verdict::Ok), T_GREEN);
    EXPECT_EQ(verdict_colour(Verdict::Check), T_YELLOW);
    EXPECT_EQ(verdict_colour(Verdict::No), T_RED);
}

} // namespace
