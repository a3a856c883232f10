// Tests of the strict JSON parse and of the lookups in a parsed document.
#include "text/json.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

namespace {

// The names asked for of parse_json_members in the tests below.
constexpr std::string_view NAMES[] = {"a", "enabled", "games"};

// What the reader lets through beyond RFC 8259 on its own, and what it must still accept.
// The loader's tests cover the everyday cases (comments, trailing commas, BOM, ...).
TEST(JsonParse, AcceptsExactlyOneRfc8259Document) {
    struct Case {
        std::string text;
        bool present;
    };
    const Case cases[] = {
        // A raw NUL must not end the input early.
        {std::string("{}\0", 3), false},
        {std::string("{}\0garbage", 10), false},
        {std::string("[1]\0]", 5), false},
        // Only space, tab, line feed and carriage return are white space.
        {" \t\r\n{} \t\r\n", true},
        {"\v{}", false},
        {"{}\f", false},
        {"\xC2\xA0{}", false},
        // Raw control characters must be escaped inside strings; DEL need not be.
        {"\"a\tb\"", false},
        {"\"a\x1F"
         "b\"",
         false},
        {"\"a\x7F"
         "b\"",
         true},
        {"\"\\u0000\"", true},
        // Number grammar.
        {"+1", false},
        {"0x10", false},
        {"01", false},
        {"1.", false},
        {".5", false},
        {"Infinity", false},
        {"-Infinity", false},
        {"NaN", false},
        {"-0", true},
        {"1e05", true},
        // Escapes: lone surrogates are refused, a pair is one character.
        {"\"\\ud800\"", false},
        {"\"\\udc00\"", false},
        {"\"\\ud800\\u0041\"", false},
        {"\"\\ud83d\\ude00\"", true},
        {"\"\\x41\"", false},
        {"\"\\U00e9\"", false},
        // Ill-formed UTF-8 inside a string: overlong, encoded surrogate, above U+10FFFF, stray byte.
        {"\"\xC0\xAF\"", false},
        {"\"\xED\xA0\x80\"", false},
        {"\"\xF4\x90\x80\x80\"", false},
        {"\"\xFF\"", false},
        {"\"\xE2\x98\xBE\"", true},
        // A byte-order mark is refused also before a bare value.
        {"\xEF\xBB\xBF"
         "1",
         false},
        {"true false", false},
        {"TRUE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(parse_json_document(c.text).has_value(), c.present);
        // Keeping a few members changes nothing of what counts as a document.
        EXPECT_EQ(parse_json_members(c.text, NAMES).has_value(), c.present);
        EXPECT_EQ(parse_json_members("{\"a\":" + c.text + "}", NAMES).has_value(),
                  parse_json_document("{\"a\":" + c.text + "}").has_value());
    }
}

// Of a document read for some members, those members are what the whole document holds, and
// nothing else is kept.
TEST(JsonParse, MembersKeepOnlyTheNamedMembersOfATopLevelObject) {
    constexpr std::size_t DEPTH = 100000;
    const std::string deep = std::string(DEPTH, '[') + std::string(DEPTH, ']');
    const std::string texts[] = {
        R"({"a":1,"b":2,"enabled":true,"games":[{"exe":"x","look":{"a":5}},"s",null,1.5,-3]})",
        // Nested members of the same names are not the top level's.
        R"({"b":{"a":1,"enabled":false},"c":[{"games":1}]})",
        // The later of two equal keys wins, whatever the kinds of the two values.
        R"({"a":{"x":[1,2]},"a":7,"enabled":[true],"enabled":{"on":true},"games":1,"games":[]})",
        R"({"a":{},"enabled":[],"games":""})",
        // Documents that are no objects keep nothing.
        "[{\"a\":1}]",
        "\"a\"",
        "null",
        "12",
        "{}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        const std::optional<JsonValue> whole = parse_json_document(text);
        const std::optional<JsonValue> some = parse_json_members(text, NAMES);
        ASSERT_TRUE(whole.has_value());
        ASSERT_TRUE(some.has_value());
        for (std::string_view name : NAMES) EXPECT_EQ(member(*some, name), member(*whole, name)) << name;
        if (whole->is_object()) {
            ASSERT_TRUE(some->is_object());
            for (const auto& [key, value] : some->items()) {
                EXPECT_NE(std::find(std::begin(NAMES), std::end(NAMES), key), std::end(NAMES)) << key;
            }
        } else {
            EXPECT_TRUE(some->is_null());
        }
    }
    // Deep nesting in a member kept and in one passed over (compared by shape: comparing trees
    // this deep would recurse).
    const std::optional<JsonValue> nested = parse_json_members("{\"skipped\":" + deep + ",\"a\":" + deep + "}", NAMES);
    ASSERT_TRUE(nested.has_value());
    EXPECT_EQ(nested->size(), 1u);
    const JsonValue* level = &member(*nested, "a");
    std::size_t depth = 0;
    while (level->is_array() && !level->empty()) {
        level = &(*level)[0];
        ++depth;
    }
    EXPECT_TRUE(level->is_array());
    EXPECT_EQ(depth, DEPTH - 1);
    EXPECT_FALSE(parse_json_members("{\"skipped\":" + std::string(DEPTH, '[') + "}", NAMES).has_value());
    // No name asked for: an object keeps nothing.
    const std::optional<JsonValue> none = parse_json_members(R"({"a":1})", {});
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->is_object() && none->empty());
}

// The forms a launcher's manifest is written in, and the rarer ones beside them, give the same
// answer and the same members as the whole parse: escapes, integers at the edge of 18 digits,
// fractions and exponents, nesting at and past 64 levels, and broken documents of those forms.
TEST(JsonParse, MembersOfPlainAndRarerFormsAreTheWholeDocuments) {
    const std::string nested_64 = std::string(63, '[') + std::string(63, ']');
    const std::string nested_65 = std::string(64, '[') + std::string(64, ']');
    const std::string texts[] = {
        R"({"a":"x\"y\\z\/\b\f\n\r\t","games":["games","x"],"enabled":false})",
        R"({"\u0061":1,"a\/":2,"ga\u006des":3})",
        R"({"a":"\u00e9\ud83d\ude00","enabled":"\ud800"})",
        R"({"a":-0,"enabled":0,"games":-123456789012345678})",
        R"({"a":123456789012345678,"games":1234567890123456789,"enabled":-9223372036854775808})",
        R"({"a":18446744073709551616,"games":1e400})",
        R"({"a":0.5,"games":-1E+2,"enabled":1e-2})",
        " \t\r\n{ \"a\" : [ \"x\" , { \"y\" : null } , true ] , \"games\" : { } } \n",
        "{\"a\":" + nested_64 + ",\"games\":" + nested_64 + "}",
        "{\"a\":" + nested_65 + ",\"games\":" + nested_65 + "}",
        "{\"b\":{\"c\":" + nested_65 + "},\"a\":1}",
        // Broken.
        R"({"a":tru})",
        R"({"a":1,})",
        R"({"a":1 "games":2})",
        R"({"a":01})",
        R"({"a":-})",
        R"({"a":1.})",
        R"({"a":"x)",
        R"({"a")",
        R"({"a":1}})",
        R"({"a":[1,]})",
        R"({"a":[1 2]})",
        "{\"a\":\"x\ty\"}",
        R"({"a":"\x"})",
        R"({"a":1} x)",
        R"({'a':1})",
        R"({a:1})",
        "",
        "{",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        const std::optional<JsonValue> whole = parse_json_document(text);
        const std::optional<JsonValue> some = parse_json_members(text, NAMES);
        ASSERT_EQ(some.has_value(), whole.has_value());
        if (!whole) continue;
        for (std::string_view name : NAMES) {
            EXPECT_EQ(member(*some, name), member(*whole, name)) << name;
            EXPECT_EQ(member(*some, name).type(), member(*whole, name).type()) << name;
        }
    }
}

// A document is one value of any kind, with white space around it.
TEST(JsonParse, ADocumentIsOneValueOfAnyKind) {
    using Kind = JsonValue::value_t;
    struct Case {
        std::string text;
        Kind kind;
    };
    const Case cases[] = {
        {R"({"enabled":true})", Kind::object},
        {"{}\r\n", Kind::object},
        {"\t {\"a\":[1, 2]}\r\n \n", Kind::object},
        {"null", Kind::null},
        {"[]", Kind::array},
        {"5", Kind::number_unsigned},
        {"\"text\"", Kind::string},
        {"false", Kind::boolean},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        std::optional<JsonValue> document = parse_json_document(c.text);
        ASSERT_TRUE(document.has_value());
        EXPECT_EQ(document->type(), c.kind);
    }
}

// Numbers keep the form they were written in, and integer_value reads only the integer forms.
TEST(JsonParse, KeepsNumberFormsApartAndReadsIntegers) {
    enum class Form { Unsigned, Signed, Double, NotANumber };
    struct Case {
        std::string text;
        Form form;
        std::optional<std::int64_t> integer;
    };
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
    const Case cases[] = {
        {"150", Form::Unsigned, 150},
        {"0", Form::Unsigned, 0},
        {"-20", Form::Signed, -20},
        {"-0", Form::Signed, 0},
        {"9223372036854775807", Form::Unsigned, MAX},
        {"9223372036854775808", Form::Unsigned, std::nullopt},
        {"18446744073709551615", Form::Unsigned, std::nullopt},
        {"18446744073709551616", Form::Double, std::nullopt},
        {"-9223372036854775808", Form::Signed, MIN},
        {"-9223372036854775809", Form::Double, std::nullopt},
        {"150.0", Form::Double, std::nullopt},
        {"1.5e2", Form::Double, std::nullopt},
        {"1e2", Form::Double, std::nullopt},
        {"-1E+2", Form::Double, std::nullopt},
        {"\"150\"", Form::NotANumber, std::nullopt},
        {"true", Form::NotANumber, std::nullopt},
        {"null", Form::NotANumber, std::nullopt},
        {"[150]", Form::NotANumber, std::nullopt},
        {"{\"a\":150}", Form::NotANumber, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<JsonValue> value = parse_json_document(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->is_number_unsigned(), c.form == Form::Unsigned);
        EXPECT_EQ(value->is_number_integer() && !value->is_number_unsigned(), c.form == Form::Signed);
        EXPECT_EQ(value->is_number_float(), c.form == Form::Double);
        EXPECT_EQ(integer_value(*value), c.integer);
    }
}

TEST(JsonParse, LaterOfTwoEqualKeysWins) {
    std::optional<JsonValue> value = parse_json_document(R"({"enabled":false,"x":1,"enabled":true})");
    ASSERT_TRUE(value.has_value());
    EXPECT_TRUE(is_true(member(*value, "enabled")));
    EXPECT_EQ(value->size(), 2u);
}

// Nesting far beyond any stack must neither crash the parse nor the release of the tree.
TEST(JsonParse, SurvivesDeepNesting) {
    constexpr std::size_t DEPTH = 200000;
    {
        std::optional<JsonValue> closed = parse_json_document(std::string(DEPTH, '[') + std::string(DEPTH, ']'));
        ASSERT_TRUE(closed.has_value());
        EXPECT_TRUE(closed->is_array());
    }
    std::string objects;
    for (std::size_t i = 0; i < DEPTH; ++i) objects += "{\"a\":";
    objects += "1" + std::string(DEPTH, '}');
    EXPECT_TRUE(parse_json_document(objects).has_value());
    EXPECT_FALSE(parse_json_document(std::string(DEPTH, '[')).has_value());
}

TEST(JsonLookup, MemberIsNullWhenNotThere) {
    std::optional<JsonValue> value =
        parse_json_document(R"({"zoom":{"level":150},"list":[1],"Case":1,"text":"x","nothing":null})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(integer_value(member(member(*value, "zoom"), "level")), 150);
    const char* absent_paths[][2] = {
        {"zoom", "enabled"},  // missing member of an object
        {"missing", "level"}, // member of a missing member
        {"list", "0"},        // arrays have no members
        {"text", "x"},        // nor have strings
        {"case", ""},         // keys are compared case-sensitively
    };
    for (const auto& path : absent_paths) {
        SCOPED_TRACE(std::string(path[0]) + "." + path[1]);
        EXPECT_TRUE(member(member(*value, path[0]), path[1]).is_null());
    }
    EXPECT_TRUE(member(*value, "nothing").is_null());
}

TEST(JsonLookup, TrueAndFalseOnlyForBooleans) {
    struct Case {
        const char* text;
        bool is_true_result;
        bool is_false_result;
    };
    const Case cases[] = {
        {"true", true, false}, {"false", false, true}, {"null", false, false}, {"\"true\"", false, false},
        {"1", false, false},   {"0", false, false},    {"[]", false, false},   {"{}", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<JsonValue> value = parse_json_document(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(is_true(*value), c.is_true_result);
        EXPECT_EQ(is_false(*value), c.is_false_result);
    }
}

} // namespace
