// Tests of the reader of Steam's quoted keys and values.
#include "scan/quoted_pairs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Pairs = std::vector<QuotedPair>;

// A line gives a pair only when it holds exactly two closed tokens: one token gives nothing, and a
// third closed token voids the whole line. A third token that never closes is dropped instead, so
// the first two still count. Whole lists are compared, so order and count matter too.
TEST(QuotedPairs, Lines) {
    struct Case {
        const char* what;
        // A std::string rather than a C string, because the NUL row needs its ten bytes kept past
        // the first zero byte.
        std::string text;
        Pairs expected;
    };
    // Inside quotes a backslash is dropped and the next character kept as it is, so an escaped n
    // reads as a plain n. A backslash straight before the line end or the end of the text leaves
    // its token open. Four backslashes in a literal here are two in the text and one in the value.
    const Case cases[] = {
        {"plain pair", "\t\t\"appid\"\t\t\"570\"\n", {{"appid", "570"}}},
        {"empty text", "", {}},
        {"empty tokens", "\"\"\"\"", {{"", ""}}},
        {"last line without line feed", "\"a\" \"1\"\n\"b\" \"2\"", {{"a", "1"}, {"b", "2"}}},
        {"CRLF line ends", "\"a\" \"1\"\r\n\"b\" \"2\"\r\n", {{"a", "1"}, {"b", "2"}}},
        {"CR before LF outside quotes", "\"a\" \"1\"\r\r\n", {{"a", "1"}}},
        {"lone CR stays in a token", "\"a\rb\" \"1\r\"\n", {{"a\rb", "1\r"}}},
        {"lone CR does not end a line", "\"a\"\r\"1\"", {{"a", "1"}}},
        {"doubled backslashes", "\"path\" \"C:\\\\Games\\\\Steam\"", {{"path", "C:\\Games\\Steam"}}},
        {"escaped quote", "\"name\" \"say \\\"hi\\\"\"", {{"name", "say \"hi\""}}},
        {"escaped quote in the key", "\"k\\\" x\" \"v\"", {{"k\" x", "v"}}},
        {"escape letters not translated", "\"k\" \"a\\nb\\t\"", {{"k", "anbt"}}},
        {"escape of the last character", "\"k\" \"ab\\c\"", {{"k", "abc"}}},
        {"backslash outside quotes ignored", "\\\"a\" x \\ \"b\" junk", {{"a", "b"}}},
        {"backslash ends the line inside quotes", "\"k\" \"v\\\n\"x\" \"y\"", {{"x", "y"}}},
        {"backslash before CR LF inside quotes", "\"k\" \"v\\\r\n\"x\" \"y\"", {{"x", "y"}}},
        {"backslash ends the text inside quotes", "\"x\" \"y\"\n\"k\" \"v\\", {{"x", "y"}}},
        {"one token", "\"AppState\"\n{\n}\n", {}},
        {"three tokens", "\"a\" \"b\" \"c\"", {}},
        {"three tokens, the third escaped", "\"a\" \"b\" \"c\\\"d\"", {}},
        {"third token left open", "\"a\" \"b\" \"c", {{"a", "b"}}},
        {"third token cut by a backslash", "\"a\" \"b\" \"c\\", {{"a", "b"}}},
        {"second token left open", "\"a\" \"b", {}},
        {"no state across lines", "\"a\n\"k\" \"v\"", {{"k", "v"}}},
        {"nested sections in file order",
         "\"AppState\"\n{\n\t\"appid\"\t\"1\"\n\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\"english\"\n\t}\n"
         "\t\"name\"\t\"X\"\n}\n",
         {{"appid", "1"}, {"language", "english"}, {"name", "X"}}},
        {"NUL bytes are bytes like any other",
         std::string("\"a\0\" \0 \"\0\"", 10),
         {{std::string("a\0", 2), std::string(1, '\0')}}},
        {"non-ASCII kept", "\"name\" \"Caf\xC3\xA9 \xE2\x98\xBE\"", {{"name", "Caf\xC3\xA9 \xE2\x98\xBE"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_quoted_pairs(c.text), c.expected);
    }
}

// The walk ends at the pair for which `take` returns false, and hands over only whole lines' pairs.
TEST(QuotedPairs, StopsWhenAskedTo) {
    // The second line holds one token and gives no pair, so the walk has to pass over it to reach
    // b.
    const std::string text = "\"a\" \"1\"\n\"x\"\n\"b\" \"2\"\n\"c\" \"3\"\n";
    // With wanted at 2 the callback returns true after a (1 < 2) and false after b, so c must not
    // arrive.
    for (std::size_t wanted = 1; wanted <= 3; ++wanted) {
        SCOPED_TRACE(wanted);
        Pairs taken;
        for_each_quoted_pair(text, [&](std::string_view key, std::string_view value) {
            taken.emplace_back(key, value);
            return taken.size() < wanted;
        });
        const Pairs all = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
        EXPECT_EQ(taken, Pairs(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(wanted)));
    }
}

} // namespace
