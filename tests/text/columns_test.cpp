// Tests of the columns console text takes, and of cutting and wrapping it to a width.
#include "text/columns.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

#define ACUTE "\xcc\x81"                     // U+0301, a combining mark
#define YUAN "\xe5\x8e\x9f"                  // U+539F, wide
#define SHEN "\xe7\xa5\x9e"                  // U+795E, wide
#define GRIN "\xf0\x9f\x98\x80"              // U+1F600, an emoji, wide
#define CHECK_MARK "\xe2\x9c\x85"            // U+2705, wide
#define WARNING "\xe2\x9a\xa0"               // U+26A0, narrow on its own
#define EMOJI_FORM "\xef\xb8\x8f"            // U+FE0F
#define ELLIPSIS "\xe2\x80\xa6"              // U+2026
#define ZERO_WIDTH "\xe2\x80\x8b"            // U+200B, a format character
#define FULLWIDTH_A "\xef\xbc\xa1"           // U+FF21
#define HANGUL_GA "\xe1\x84\x80\xe1\x85\xa1" // U+1100 U+1161: a wide initial and a joining vowel

TEST(TextColumns, CountsWhatAConsoleDraws) {
    struct Case {
        std::string text;
        std::size_t columns;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"Stardew Valley", 14},
        {"e" ACUTE "e" ACUTE, 2},
        {YUAN SHEN, 4},
        {FULLWIDTH_A, 2},
        {HANGUL_GA, 2},
        {GRIN " ok", 5},
        {CHECK_MARK, 2},
        {WARNING, 1},
        {WARNING EMOJI_FORM " ", 3},
        {"a" ZERO_WIDTH "b", 2},
        {"\xc2\xad", 1}, // the soft hyphen is drawn
        {"\xff"
         "a",
         2},                          // an ill-formed byte is drawn as U+FFFD
        {"\x1b[90m 12.\x1b[0m x", 6}, // control sequences take no column
        {"\x1b[38;2;201;182;255m\x1b[1mab", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(text_columns(c.text), c.columns) << c.text;
}

TEST(CutToColumns, CutsWholeCharactersAndMarksTheCut) {
    struct Case {
        std::string text;
        std::size_t width;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"ELDEN RING", 10, "ELDEN RING"}, // fits exactly
        {"ELDEN RING", 9, "ELDEN RI" ELLIPSIS},
        {"ELDEN RING", 1, ELLIPSIS},
        {"ELDEN RING", 0, ""},
        {YUAN SHEN YUAN, 5, YUAN SHEN ELLIPSIS},
        {YUAN SHEN YUAN, 4, YUAN ELLIPSIS},                     // a wide character is never split
        {"e" ACUTE "e" ACUTE "e" ACUTE, 2, "e" ACUTE ELLIPSIS}, // the mark stays with its letter
        {"a" WARNING EMOJI_FORM "b", 3, "a" ELLIPSIS},          // the emoji form takes two
        {GRIN GRIN GRIN, 5, GRIN GRIN ELLIPSIS},
    };
    for (const Case& c : cases) {
        const std::string cut = cut_to_columns(c.text, c.width);
        EXPECT_EQ(cut, c.expected) << c.text << " in " << c.width;
        EXPECT_LE(text_columns(cut), c.width) << c.text << " in " << c.width;
    }
}

TEST(WrapItems, BreaksOnlyBetweenItemsAndNeverPastTheWidth) {
    struct Case {
        std::vector<std::string> items;
        std::string separator;
        std::size_t first_width;
        std::size_t width;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{}, " ", 10, 10, {}},
        {{"Steam", "Easy Anti-Cheat"}, " \xc2\xb7 ", 80, 80, {"Steam \xc2\xb7 Easy Anti-Cheat"}},
        // The separator's mark ends the broken line; its spaces go.
        {{"Steam", "Easy Anti-Cheat"}, " \xc2\xb7 ", 20, 20, {"Steam \xc2\xb7", "Easy Anti-Cheat"}},
        {{"Sources: Steam", "GOG", "Epic Games"}, "; ", 20, 12, {"Sources: Steam; GOG;", "Epic Games"}},
        // Room is kept for the mark: "GOG;" would not fit after "Sources: Steam; ".
        {{"Sources: Steam", "GOG", "Epic Games"}, "; ", 19, 12, {"Sources: Steam;", "GOG;", "Epic Games"}},
        {{"a", "bb", "ccc", "dddd"}, " ", 4, 4, {"a bb", "ccc", "dddd"}},
        // A later line has its own width (the continuation indent taken off by the caller).
        {{"one", "two", "three", "four"}, " ", 8, 5, {"one two", "three", "four"}},
        // An item wider than a line is broken between characters.
        {{"x", "abcdefgh"}, " ", 4, 4, {"x", "abcd", "efgh"}},
        {{YUAN SHEN YUAN SHEN}, " ", 5, 5, {YUAN SHEN, YUAN SHEN}},
        // Escapes take no column.
        {{"\x1b[92m[OK]\x1b[0m low", "\x1b[91m[NO]\x1b[0m no"},
         "   ",
         10,
         10,
         {"\x1b[92m[OK]\x1b[0m low", "\x1b[91m[NO]\x1b[0m no"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = wrap_items(c.items, c.separator, c.first_width, c.width);
        EXPECT_EQ(lines, c.expected) << (c.items.empty() ? "(none)" : c.items.front());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(text_columns(lines[i]), i == 0 ? c.first_width : c.width) << lines[i];
        }
    }
}

TEST(WordsOf, SplitsAtSpaces) {
    EXPECT_EQ(words_of("  Press  Enter to go "), (std::vector<std::string>{"Press", "Enter", "to", "go"}));
    EXPECT_EQ(words_of(""), std::vector<std::string>{});
}

} // namespace
