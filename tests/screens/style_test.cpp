// Tests of the verdict labels and colours, and of the outputs without colour or without escapes.
#include "screens/style.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "support/escapes.hpp"
#include "support/fakes.hpp"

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

TEST(WithoutColour, DropsColourAndBoldAndKeepsEveryOtherByte) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    const Case cases[] = {
        {"  " T_LILAC T_BOLD "\xe2\x98\xbe  DUSKMERE GAME CHECKER" T_RESET "\n",
         "  \xe2\x98\xbe  DUSKMERE GAME CHECKER\n"},
        {"   " T_RED "[NO]" T_RESET "  " T_RED "Zoom" T_RESET " On\n", "   [NO]  Zoom On\n"},
        {T_GREY T_YELLOW T_GREEN T_RESET, ""},
        {"\x1b[38;5;1mx\x1b[;m", "x"},
        // The screen clear stays, and so does an escape that is no colour or is cut short.
        {T_CLEAR, T_CLEAR},
        {T_CLEAR "  " T_GREY "a" T_RESET, T_CLEAR "  a"},
        {"\x1b[2K\x1b]0;t\x07", "\x1b[2K\x1b]0;t\x07"},
        {"a\x1b", "a\x1b"},
        {"a\x1b[", "a\x1b["},
        {"a\x1b[12", "a\x1b[12"},
        {"\x1bm", "\x1bm"},
        {"\x1b\x1b[1m!", "\x1b!"},
        {"plain text", "plain text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(without_colour(c.text), c.expected);
    }
}

TEST(ColourlessOutput, WritesEachPieceWholeWithoutColour) {
    FailingOutput inner(3);
    ColourlessOutput out(inner);
    EXPECT_TRUE(out.write(T_CLEAR));
    EXPECT_TRUE(out.write("  " T_GREY "  1." T_RESET " Alpha\n"));
    // A piece that holds nothing but colour is no write at all.
    EXPECT_TRUE(out.write(T_BOLD T_RESET));
    EXPECT_EQ(inner.writes, 2U);
    EXPECT_EQ(inner.text, T_CLEAR "    1. Alpha\n");
    // The third write fails, and says so.
    EXPECT_FALSE(out.write("  " T_YELLOW "Pick" T_RESET "\n"));
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(inner.flushes, std::vector<std::size_t>{inner.text.size()});
}

// What reached `out`, with "<clear>" where `console` was cleared.
std::string with_clears(const std::string& text, const std::vector<std::size_t>& clears) {
    std::string shown;
    std::size_t at = 0;
    for (std::size_t clear : clears) {
        shown += text.substr(at, clear - at) + "<clear>";
        at = clear;
    }
    return shown + text.substr(at);
}

TEST(EscapelessOutput, DropsEveryControlSequenceAndClearsThroughTheConsole) {
    struct Case {
        std::string_view piece;
        std::string_view expected;
    };
    const Case cases[] = {
        {"  " T_LILAC T_BOLD "\xe2\x98\xbe  DUSKMERE GAME CHECKER" T_RESET "\n",
         "  \xe2\x98\xbe  DUSKMERE GAME CHECKER\n"},
        {"   " T_RED "[NO]" T_RESET "  " T_RED "Zoom" T_RESET " On\n", "   [NO]  Zoom On\n"},
        // Both forms of the loop's clear are one clear of the console.
        {T_CLEAR "  a", "<clear>  a"},
        {"\x1b[2J\x1b[H  a", "<clear>  a"},
        {"before" T_CLEAR "after", "before<clear>after"},
        // The alternate screen, the cursor, and any other sequence with its parameters.
        {"\x1b[?1049h\x1b[2J\x1b[H  list\x1b[?1049l", "<clear>  list"},
        {"\x1b[?25lx\x1b[?25h\x1b[10;20Hy\x1b[2K\x1b[1 q", "xy"},
        {"\x1b[38;5;1mx\x1b[;m", "x"},
        // Only a whole sequence goes; what is no sequence stays byte for byte.
        {"a\x1b", "a\x1b"},
        {"a\x1b[12", "a\x1b[12"},
        {"\x1bm", "\x1bm"},
        {"\x1b\x1b[1m!", "\x1b!"},
        {"plain text \xe2\x9c\x85\n", "plain text \xe2\x9c\x85\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.piece)));
        FailingOutput inner;
        FakeConsole console(inner);
        console.console_kind = ConsoleKind::NoEscapes;
        EscapelessOutput out(inner, console);
        EXPECT_TRUE(out.write(c.piece));
        EXPECT_EQ(with_clears(inner.text, console.clears), c.expected);
        // What came before a clear was flushed before it.
        for (std::size_t clear : console.clears) {
            EXPECT_NE(std::find(inner.flushes.begin(), inner.flushes.end(), clear), inner.flushes.end());
        }
    }
}

TEST(EscapelessOutput, WritesWhatIsLeftOfEachPieceWhole) {
    FailingOutput inner(3);
    FakeConsole console(inner);
    EscapelessOutput out(inner, console);
    EXPECT_TRUE(out.write("  " T_GREY "  1." T_RESET " Alpha\n"));
    // Nothing but escapes is no write at all.
    EXPECT_TRUE(out.write(T_BOLD T_RESET "\x1b[?1049l"));
    EXPECT_TRUE(out.write("  b\n"));
    EXPECT_EQ(inner.writes, 2U);
    EXPECT_EQ(inner.text, "    1. Alpha\n  b\n");
    // The third write fails, and says so.
    EXPECT_FALSE(out.write("  " T_YELLOW "Pick" T_RESET "\n"));
}

} // namespace
