// Tests of UTF-8 validation, the UTF-16 converters, scalar counting and displayable text.
#include "text/utf.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// UTF-8 bytes of U+FFFD, the replacement character. It is a macro and not a constant so that
// adjacent literals join at compile time, as in "a" FFFD "b". Escapes are read before literals
// join, so a hex digit such as b in the next literal can't run into \xBD.
#define FFFD "\xEF\xBF\xBD"

// Rows sit at both sides of each limit: E0 9F BF is overlong while E0 A0 80 is the lowest
// three-byte form, and F4 8F BF BF passes while F4 90 80 80 is past U+10FFFF.
TEST(Utf8Validity, AcceptsWellFormedAndRejectsIllFormed) {
    struct Case {
        // Built from a plain literal, the string would end at the first NUL, so a row with an
        // embedded NUL passes its length, as in std::string("a\0b", 3).
        std::string bytes;
        bool valid;
    };
    // A literal is split after a hex escape when the next character is itself a hex digit: "\xC3a"
    // would be read as one escape too large for a char. The long ASCII rows put the bad byte at
    // offset 8 or 16, so a check of just the first bytes would not pass them.
    const std::vector<Case> cases = {
        {"", true},
        {"plain ascii", true},
        {"\xC3\xA4", true},             // U+00E4
        {"\xE2\x82\xAC", true},         // U+20AC
        {"\xF0\x9F\x98\x80", true},     // U+1F600
        {"\xC2\x80", true},             // U+0080, lowest two-byte
        {"\xE0\xA0\x80", true},         // U+0800, lowest three-byte
        {"\xF0\x90\x80\x80", true},     // U+10000, lowest four-byte
        {"\xED\x9F\xBF", true},         // U+D7FF, just below the surrogates
        {"\xEE\x80\x80", true},         // U+E000, just above them
        {"\xEF\xBF\xBF", true},         // U+FFFF
        {"\xF4\x8F\xBF\xBF", true},     // U+10FFFF
        {std::string("a\0b", 3), true}, // NUL is a character
        {"abcdefghij\xC3\xA4klmnopqrstuvwxyz", true},
        // Overlong forms.
        {"\xC0\x80", false},
        {"\xC1\xBF", false},
        {"\xE0\x80\x80", false},
        {"\xE0\x9F\xBF", false},
        {"\xF0\x80\x80\x80", false},
        {"\xF0\x8F\xBF\xBF", false},
        // Surrogates.
        {"\xED\xA0\x80", false},
        {"\xED\xBF\xBF", false},
        {"\xED\xA0\xBD\xED\xB8\x80", false}, // a pair encoded as two surrogates
        // Above U+10FFFF and bytes that never occur.
        {"\xF4\x90\x80\x80", false},
        {"\xF5\x80\x80\x80", false},
        {"\xF8\x88\x80\x80\x80", false},
        {"\xFE", false},
        {"\xFF", false},
        // Truncated sequences and stray continuation bytes.
        {"\xC3", false},
        {"\xE2\x82", false},
        {"\xF0\x9F\x98", false},
        {"\xC3"
         "a",
         false},
        {"\xE2\x82"
         "a",
         false},
        {"a\xC3", false},
        {"\x80", false},
        {"\xC3\xA4\xA4", false},
        {"abcdefghijklmnop\x80", false},
        {"abcdefgh\xBF"
         "ijklmnop",
         false},
    };
    for (const Case& c : cases) {
        // PrintToString escapes unprintable bytes, so a failing row can be read in the log even
        // when its bytes are no valid UTF-8.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
    }
}

TEST(Utf8CountScalars, CountsCharactersNotBytes) {
    EXPECT_EQ(count_scalars(""), 0u);
    EXPECT_EQ(count_scalars("Zoom"), 4u);
    // Characters of one, two, three and four bytes: 10 bytes, 4 scalars.
    EXPECT_EQ(count_scalars("a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"), 4u);
    // The middle dot takes two bytes but counts once: 10 + 1 + 1 + 1 + 5 = 18 scalars in 19 bytes.
    EXPECT_EQ(count_scalars("Brightness \xC2\xB7 gamma"), 18u);
}

TEST(Utf16ToUtf8, LossyStrictAndKeepingSurrogates) {
    struct Case {
        std::u16string units;
        // Each unpaired surrogate becomes one U+FFFD and a valid pair is still joined: D800 D83D
        // DE00 gives U+FFFD, then U+1F600.
        std::string lossy;
        // One unpaired surrogate anywhere makes the whole result nullopt. Empty input is no
        // failure and gives an empty string.
        std::optional<std::string> strict;
        // An unpaired surrogate is written in the three-byte pattern, D800 as ED A0 80, which
        // is_valid_utf8 rejects. Such output is only fit for a reader that accepts this form, as
        // utf8_to_utf16 does.
        std::string keeping;
    };
    const std::vector<Case> cases = {
        {u"", "", "", ""},
        {u"Counter-Strike 2", "Counter-Strike 2", "Counter-Strike 2", "Counter-Strike 2"},
        {u"\u00E4\u20AC", "\xC3\xA4\xE2\x82\xAC", "\xC3\xA4\xE2\x82\xAC", "\xC3\xA4\xE2\x82\xAC"},
        {u"\u07FF\u0800\uFFFF", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF",
         "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        // Valid pairs.
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {{0xD800, 0xDC00}, "\xF0\x90\x80\x80", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
        {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        // Unpaired high surrogates.
        {{0xD800}, FFFD, std::nullopt, "\xED\xA0\x80"},
        {{u'a', 0xDBFF}, "a" FFFD, std::nullopt, "a\xED\xAF\xBF"},
        {{u'a', 0xD83D, u'b'},
         "a" FFFD "b",
         std::nullopt,
         "a\xED\xA0\xBD"
         "b"},
        {{0xD800, 0xD83D, 0xDE00}, FFFD "\xF0\x9F\x98\x80", std::nullopt, "\xED\xA0\x80\xF0\x9F\x98\x80"},
        // Unpaired low surrogates, also a low before a high.
        {{0xDC00}, FFFD, std::nullopt, "\xED\xB0\x80"},
        {{0xDFFF, u'x'},
         FFFD "x",
         std::nullopt,
         "\xED\xBF\xBF"
         "x"},
        {{0xDE00, 0xD83D}, FFFD FFFD, std::nullopt, "\xED\xB8\x80\xED\xA0\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lossy));
        EXPECT_EQ(utf16_to_utf8_lossy(c.units), c.lossy);
        EXPECT_EQ(utf16_to_utf8_strict(c.units), c.strict);
        EXPECT_EQ(utf16_to_utf8_keeping_surrogates(c.units), c.keeping);
        // Windows paths may hold unpaired surrogates; they must survive the trip through UTF-8.
        EXPECT_EQ(utf8_to_utf16(c.keeping), c.units);
        // Tests whether the optional holds a value, not whether the text is empty, so the empty
        // row is checked too.
        if (c.strict) {
            EXPECT_TRUE(is_valid_utf8(*c.strict));
        }
    }
}

TEST(Utf8ToUtf16, DecodesAndReplacesEachIllFormedSubpart) {
    struct Case {
        std::string text;
        std::u16string units;
    };
    // A subpart runs as long as the bytes could still begin a valid sequence. F0 9F 98 is one cut
    // sequence and gives one U+FFFD, whereas in E0 80 80 the second byte can't follow E0, so each
    // byte is replaced by itself.
    const std::vector<Case> cases = {
        {"", u""},
        {"abcdefghijklmnopqrstuvwxyz", u"abcdefghijklmnopqrstuvwxyz"},
        {"a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", u"a\u00E4\u20AC\U0001F600"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        // Generalised surrogate forms give back the surrogate unit.
        {"\xED\xA0\x80", {0xD800}},
        {"x\xED\xBF\xBF", {u'x', 0xDFFF}},
        // Each maximal ill-formed subpart becomes one U+FFFD.
        {"a\x80"
         "b",
         u"a\uFFFDb"},
        {"\xFF", u"\uFFFD"},
        {"\xC0\x80", u"\uFFFD\uFFFD"},
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xE2\x82", u"\uFFFD"},
        {"\xE2\x82"
         "a",
         u"\uFFFDa"},
        {"\xF0\x9F\x98", u"\uFFFD"},
        {"\xF0\x9F\x98\xC3\xA4", u"\uFFFD\u00E4"},
        {"\xC3\xA4\xA4", u"\u00E4\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(utf8_to_utf16(c.text), c.units);
    }
}

TEST(Utf8ToUtf16, ValidTextRoundTripsThroughStrictConversion) {
    const std::string texts[] = {"", "Steam", "Caf\xC3\xA9 \xE2\x98\xBE \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // The strict result is an optional, and nullopt equals no string, so a refused conversion
        // fails here as well as a changed text.
        EXPECT_EQ(utf16_to_utf8_strict(utf8_to_utf16(text)), text);
    }
}

// Unlike utf8_to_utf16, displayable does not accept encoded surrogates: ED A0 80 gives three
// U+FFFD here, not one unit. Tab and line feed count as controls and are replaced too.
TEST(Displayable, ReplacesControlCharactersAndIllFormedBytes) {
    struct Case {
        std::string text;
        // May be longer than the text, since a one-byte control becomes three bytes. A C1 control
        // such as C2 85 is one character and gives one U+FFFD, not two.
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"Plain name: 42!~", "Plain name: 42!~"},
        {"Caf\xC3\xA9 \xE2\x98\xBE \xF0\x9F\x98\x80", "Caf\xC3\xA9 \xE2\x98\xBE \xF0\x9F\x98\x80"},
        // C0 controls, DEL and C1 controls.
        {"\x1b[91mred", FFFD "[91mred"},
        {"a\rb\nc\td", "a" FFFD "b" FFFD "c" FFFD "d"},
        {std::string("a\0b", 3), "a" FFFD "b"},
        {"\x1f", FFFD},
        {"x\x7Fy", "x" FFFD "y"},
        {"\xC2\x80\xC2\x85\xC2\x9F", FFFD FFFD FFFD},
        // The first characters after the controls stay.
        {" \xC2\xA0\xC2\xA1", " \xC2\xA0\xC2\xA1"},
        // Ill-formed sequences, one U+FFFD each.
        {"\xFF", FFFD},
        {"bad\xC3", "bad" FFFD},
        {"\xE2\x82(", FFFD "("},
        {"\xC0\xAF", FFFD FFFD},
        {"\xED\xA0\x80", FFFD FFFD FFFD},
        {"abcdefghijklmnop\x1b"
         "q",
         "abcdefghijklmnop" FFFD "q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(displayable(c.text), c.shown);
    }
}

} // namespace
