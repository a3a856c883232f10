// Tests of reading unsigned decimal numbers, at the two limits the program uses.
#include "text/decimal.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

// Runs parse_decimal over a table of texts, each paired with a limit and the expected result,
// where an empty optional means the text is refused. The limit is inclusive, and a number above it
// is refused, not clamped or wrapped. A second test leaves the limit out.
constexpr std::uint64_t LIST_MAX = UINT64_MAX;   // list numbers
constexpr std::uint64_t APP_ID_MAX = UINT32_MAX; // Steam app ids

TEST(Decimal, OptionalPlusThenDigitsUpToTheLimit) {
    struct Case {
        const char* text;
        std::uint64_t max;
        std::optional<std::uint64_t> value;
    };
    // Leading zeros do not count towards the limit, so the length of a text cannot decide
    // overflow. Unchecked 64-bit arithmetic would turn 18446744073709551616 into 0. With a limit
    // of 5, an unsigned "max - digit" would wrap for the digit 6.
    const Case cases[] = {
        {"3", LIST_MAX, 3},
        {"+3", LIST_MAX, 3},
        {"003", LIST_MAX, 3},
        {"007", LIST_MAX, 7},
        {"0", LIST_MAX, 0},
        {"18446744073709551615", LIST_MAX, UINT64_MAX},
        {"18446744073709551616", LIST_MAX, std::nullopt},
        {"99999999999999999999", LIST_MAX, std::nullopt},
        {"4294967295", APP_ID_MAX, 4294967295u},
        {"00000000004294967295", APP_ID_MAX, 4294967295u},
        {"4294967296", APP_ID_MAX, std::nullopt},
        {"99999999999999999999", APP_ID_MAX, std::nullopt},
        // A limit below a single digit.
        {"5", 5, 5},
        {"6", 5, std::nullopt},
        {"9", 5, std::nullopt},
        // Anything but one optional '+' and ASCII digits.
        {"", LIST_MAX, std::nullopt},
        {"+", LIST_MAX, std::nullopt},
        {"++3", LIST_MAX, std::nullopt},
        {"-3", LIST_MAX, std::nullopt},
        {"-0", APP_ID_MAX, std::nullopt},
        {" 3", LIST_MAX, std::nullopt},
        {"3 ", LIST_MAX, std::nullopt},
        {"5 70", APP_ID_MAX, std::nullopt},
        {"3.0", LIST_MAX, std::nullopt},
        {"3x", LIST_MAX, std::nullopt},
        {"0x1A", APP_ID_MAX, std::nullopt},
        {"abc", LIST_MAX, std::nullopt},
        {"\xef\xbc\x93", LIST_MAX, std::nullopt}, // FULLWIDTH DIGIT THREE
        {"\xD9\xA5", APP_ID_MAX, std::nullopt},   // ARABIC-INDIC DIGIT FIVE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" up to " << c.max);
        // Comparing optionals keeps a refused text apart from a parsed 0.
        EXPECT_EQ(parse_decimal(c.text, c.max), c.value);
    }
}

TEST(Decimal, TheLimitDefaultsTo64Bits) {
    // These two neighbours, 2^64 - 1 and 2^64, pin the default from both sides.
    EXPECT_EQ(parse_decimal("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(parse_decimal("18446744073709551616"), std::nullopt);
}

} // namespace
