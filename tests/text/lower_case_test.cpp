// Tests of full Unicode lower-casing, ASCII folding, White_Space trimming, letters and digits.
#include "text/lower_case.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LowerCase {
    std::string text;
    std::string lower;
};

void expect_lower(const std::vector<LowerCase>& cases) {
    for (const LowerCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(to_lower_full(c.text), c.lower);
    }
}

TEST(ToLowerFull, AsciiAndSimpleMappings) {
    expect_lower({
        {"", ""},
        {"Counter-Strike 2", "counter-strike 2"},
        {"ABCXYZ@[`{ abcxyz", "abcxyz@[`{ abcxyz"},
        {"I", "i"},
        {"\xC3\x84rger", "\xC3\xA4rger"},                                         // U+00C4 -> U+00E4
        {"\xC3\x80\xC3\x96\xC3\x98\xC3\x9E", "\xC3\xA0\xC3\xB6\xC3\xB8\xC3\xBE"}, // C0 D6 D8 DE
        {"\xC3\x97\xC3\x9F", "\xC3\x97\xC3\x9F"},                                 // U+00D7, U+00DF: no mapping
        {"\xC4\x80\xC4\x81\xC4\xAE", "\xC4\x81\xC4\x81\xC4\xAF"},                 // U+0100, U+0101, U+012E
        {"\xC5\xB8", "\xC3\xBF"},                                                 // U+0178 -> U+00FF
        {"\xEF\xBC\xA1", "\xEF\xBD\x81"},                                         // U+FF21 -> U+FF41
        {"\xE1\xB2\x90", "\xE1\x83\x90"},                                         // Georgian U+1C90 -> U+10D0
        {"\xE1\x8E\xA0\xE1\x8F\xB0", "\xEA\xAD\xB0\xE1\x8F\xB8"},                 // Cherokee U+13A0, U+13F0
        {"\xEA\xAD\xB0", "\xEA\xAD\xB0"},                                         // Cherokee small letter stays
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},                                 // Deseret U+10400 -> U+10428
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},                 // CJK: no case
        {"ABCDEFGHIJKLMNOP\xC3\x84QRSTUVWXYZ", "abcdefghijklmnop\xC3\xA4qrstuvwxyz"},
    });
}

TEST(ToLowerFull, LowerFormWithAnotherLength) {
    expect_lower({
        {"\xC4\xB0", "i\xCC\x87"}, // U+0130 -> U+0069 U+0307
        {"\xC4\xB0stanbul", "i\xCC\x87stanbul"},
        {"\xC8\xBA", "\xE2\xB1\xA5"}, // U+023A -> U+2C65
        {"\xE2\x84\xA6", "\xCF\x89"}, // Ohm U+2126 -> U+03C9
        {"\xE2\x84\xAA", "k"},        // Kelvin U+212A -> U+006B
        {"\xE1\xBA\x9E", "\xC3\x9F"}, // U+1E9E -> U+00DF
        {"\xCF\xB4", "\xCE\xB8"},     // U+03F4 -> U+03B8
        {"x\xE2\x84\xAA\xC8\xBAy", "xk\xE2\xB1\xA5y"},
    });
}

// Greek capitals and their lower forms: U+0391 alpha (CE 91 -> U+03B1 CE B1), U+0392 beta
// (CE 92 -> U+03B2 CE B2), U+0394 delta (CE 94 -> U+03B4 CE B4), U+039F omicron (CE 9F ->
// U+03BF CE BF), U+03A3 sigma (CE A3 -> medial U+03C3 CF 83 or final U+03C2 CF 82).
#define ALPHA "\xCE\x91"
#define BETA "\xCE\x92"
#define DELTA "\xCE\x94"
#define OMICRON "\xCE\x9F"
#define SIGMA "\xCE\xA3"
#define SMALL_ALPHA "\xCE\xB1"
#define SMALL_BETA "\xCE\xB2"
#define SMALL_DELTA "\xCE\xB4"
#define SMALL_OMICRON "\xCE\xBF"
#define SMALL_SIGMA "\xCF\x83"
#define SMALL_FINAL_SIGMA "\xCF\x82"

TEST(ToLowerFull, FinalSigma) {
    expect_lower({
        {OMICRON DELTA OMICRON SIGMA, SMALL_OMICRON SMALL_DELTA SMALL_OMICRON SMALL_FINAL_SIGMA},
        {SIGMA, SMALL_SIGMA},
        {ALPHA SIGMA ".", SMALL_ALPHA SMALL_FINAL_SIGMA "."},
        {ALPHA SIGMA ALPHA, SMALL_ALPHA SMALL_SIGMA SMALL_ALPHA},
        {ALPHA SIGMA " " BETA, SMALL_ALPHA SMALL_FINAL_SIGMA " " SMALL_BETA},
        {SIGMA SIGMA, SMALL_SIGMA SMALL_FINAL_SIGMA},
        {"a" SIGMA, "a" SMALL_FINAL_SIGMA},
        {"1" SIGMA, "1" SMALL_SIGMA},
        // Case-ignorable characters (apostrophe, full stop, combining acute) are looked past.
        {ALPHA "'" SIGMA, SMALL_ALPHA "'" SMALL_FINAL_SIGMA},
        {"'" SIGMA, "'" SMALL_SIGMA},
        {ALPHA SIGMA "'" ALPHA, SMALL_ALPHA SMALL_SIGMA "'" SMALL_ALPHA},
        {ALPHA SIGMA ".." BETA, SMALL_ALPHA SMALL_SIGMA ".." SMALL_BETA},
        {ALPHA SIGMA "\xCC\x81", SMALL_ALPHA SMALL_FINAL_SIGMA "\xCC\x81"},
        {ALPHA "\xCC\x81" SIGMA, SMALL_ALPHA "\xCC\x81" SMALL_FINAL_SIGMA},
        // An ill-formed byte is neither cased nor case-ignorable.
        {ALPHA "\xFF" SIGMA, SMALL_ALPHA "\xFF" SMALL_SIGMA},
        {ALPHA SIGMA "\xFF" ALPHA, SMALL_ALPHA SMALL_FINAL_SIGMA "\xFF" SMALL_ALPHA},
    });
}

TEST(ToLowerFull, IllFormedBytesPassThrough) {
    expect_lower({
        {"A\xFF"
         "B",
         "a\xFF"
         "b"},
        {"\xC3", "\xC3"},
        {"\xC3"
         "A",
         "\xC3"
         "a"},
        {"\xE2\x84", "\xE2\x84"}, // truncated Ohm sign
        {"\xED\xA0\x80"
         "X",
         "\xED\xA0\x80"
         "x"}, // a surrogate's generalised form
        {"\xC0\x80\xC3\x84", "\xC0\x80\xC3\xA4"},
    });
}

TEST(AsciiLower, LowersOnlyAsciiLetters) {
    EXPECT_EQ(ascii_lower(""), "");
    EXPECT_EQ(ascii_lower("AppManifest_730.ACF"), "appmanifest_730.acf");
    EXPECT_EQ(ascii_lower("@[`{Z\xC3\x84\xC4\xB0"), "@[`{z\xC3\x84\xC4\xB0");
}

TEST(EqualsAsciiCi, ComparesWithAsciiCaseFolded) {
    struct Case {
        std::string a;
        std::string b;
        bool equal;
    };
    const std::vector<Case> cases = {
        {"", "", true},         {"path", "PATH", true},          {"C:\\Games\\Steam", "c:\\games\\STEAM", true},
        {"abc", "abcd", false}, {"abc", "abd", false},           {"@", "`", false}, // differ by 32 but are not letters
        {"[", "{", false},      {"\xC3\x84", "\xC3\xA4", false},                    // non-ASCII case is not folded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " | " + c.b);
        EXPECT_EQ(equals_ascii_ci(c.a, c.b), c.equal);
    }
}

// The first word, in the words' order, that the full lower-case form holds: an ASCII text is
// searched in place, any other through its lower-case form, where the Kelvin sign is a k.
TEST(FirstWordInLowerCase, FirstOfTheWordsTheLowerCaseFormHolds) {
    constexpr std::string_view WORDS[] = {"steamworks", " sdk", "sound"};
    struct Case {
        std::string text;
        std::size_t word;
    };
    const Case cases[] = {
        {"Steamworks Common Redistributables", 0},
        {"STEAMWORKS", 0},
        {"Game SDK Soundtrack", 1}, // " sdk" comes before "sound" among the words
        {"Soundstage", 2},
        {"Sound", 2},
        {"Soun", 3},
        {"SDK", 3},                   // no space before it
        {"Steamwor\xE2\x84\xAAs", 0}, // the Kelvin sign U+212A lower-cases to k
        {"Steamwor\xE2\x84\xAA", 3},
        {"STEAMWORKS \xC3\x89"
         "dition",
         0},
        {"Sound\xC4\xB0", 2}, // U+0130
        {"", 3},
        {"Steamwork", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(first_word_in_lower_case(c.text, WORDS), c.word);
    }
    EXPECT_EQ(first_word_in_lower_case("anything", {}), 0u);
}

TEST(IsWhiteSpace, ExactlyTheWhiteSpaceProperty) {
    const char32_t white[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,  0x1680,
                              0x2000, 0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (const char32_t c : white) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_TRUE(is_white_space(c));
    }
    // Neighbours of the ranges, and characters often taken for spaces that are not White_Space.
    const char32_t other[] = {0x00,   0x08,   0x0E,   0x1C,   0x1F,   0x21,   0x84,    0x86,   0x9F,
                              0xA1,   0x167F, 0x1681, 0x180E, 0x1FFF, 0x200B, 0x2027,  0x202A, 0x202E,
                              0x2030, 0x205E, 0x2060, 0x2FFF, 0x3001, 0xFEFF, 0x10FFFF};
    for (const char32_t c : other) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_FALSE(is_white_space(c));
    }
}

TEST(TrimWhiteSpace, StripsBothEndsOnly) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"3", "3"},
        {"  12  ", "12"},
        {"q\r\n", "q"},
        {"\t a  b \n", "a  b"},
        {"\xE3\x80\x80"
         "abc\xE3\x80\x80",
         "abc"}, // U+3000
        {"\xC2\xA0"
         "a b\xC2\xA0",
         "a b"}, // U+00A0
        {"\xC2\x85"
         "abc\xC2\x85",
         "abc"},                            // U+0085
        {"\xE1\x9A\x80x\xE2\x81\x9F", "x"}, // U+1680, U+205F
        {"\xE2\x80\x80\xE2\x80\x8A"
         "x\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAF",
         "x"},
        {"a\xE3\x80\x80"
         "b",
         "a\xE3\x80\x80"
         "b"}, // inside stays
        {"\xC3\xA9 ", "\xC3\xA9"},
        {" \xE2\x80\x8B"
         "x",
         "\xE2\x80\x8B"
         "x"}, // U+200B is not White_Space
        {"\xEF\xBB\xBF"
         "x",
         "\xEF\xBB\xBF"
         "x"}, // nor is U+FEFF
        {"   ", ""},
        {"\xE3\x80\x80 \xC2\xA0\xC2\x85\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(trim_white_space(c.text), c.trimmed);
    }
}

TEST(IsLetterOrDigit, GeneralCategoryLettersAndNumbers) {
    // Lu, Ll, Lt, Lm, Lo, Nd, Nl, No; the ends of the ranges UnicodeData gives by their first and
    // last lines (CJK ideographs, Hangul syllables); a letter added in Unicode 15.0.
    const char32_t letters_and_digits[] = {'0',    '9',    'A',    'z',    0xC9,   0x3A3,  0x1C5,
                                           0x2B0,  0x5D0,  0x4E00, 0x9FFF, 0xAC00, 0xD7A3, 0x20000,
                                           0x0663, 0xFF12, 0x216B, 0x2160, 0xB2,   0x2460, 0x11F04};
    for (const char32_t c : letters_and_digits) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_TRUE(is_letter_or_digit(c));
    }
    // Punctuation, symbols, marks, spaces, controls and what is not assigned.
    const char32_t other[] = {' ',    '-',    '_',     0x7F,   0xAE,   0x2122, 0x301,   0x3000,
                              0x30FB, 0xFF1A, 0x1F600, 0xE000, 0xD7A4, 0xFFFF, 0x10FFFF};
    for (const char32_t c : other) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_FALSE(is_letter_or_digit(c));
    }
}

TEST(NonAsciiLettersAndDigitsLower, EachLoweredAlone) {
    const LowerCase cases[] = {
        {"Counter-Strike 2", ""},
        {"ELDEN RING\xe2\x84\xa2", ""}, // ™
        {"\xe5\x89\x91\xe7\xbd\x91"
         "3",
         "\xe5\x89\x91\xe7\xbd\x91"},                                             // 剑网3
        {"POK\xc3\x89MON", "\xc3\xa9"},                                           // É
        {"\xce\x9f\xce\x94\xce\x9f\xce\xa3", "\xce\xbf\xce\xb4\xce\xbf\xcf\x83"}, // ΟΔΟΣ: σ, not ς
        {"\xc4\xb0", "i\xcc\x87"},                                                // İ: i and a dot above
        {"\xe2\x85\xab \xef\xbc\x92", "\xe2\x85\xbb\xef\xbc\x92"},                // Ⅻ ２
        {"a\xff"
         "b\xc3\xa9",
         "\xc3\xa9"}, // ill-formed byte left out
        {"", ""},
    };
    for (const LowerCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(non_ascii_letters_and_digits_lower(c.text), c.lower);
    }
}

} // namespace

TEST(AppendSearchKey, DecomposedWithoutMarksLoweredAloneLettersAndDigitsOnly) {
    struct Case {
        const char* text;
        std::u32string key;
    };
    const Case cases[] = {
        {"Counter-Strike 2", U"counterstrike2"},
        {"Tom Clancy's Rainbow Six\xc2\xae", U"tomclancysrainbowsix"}, // ®
        {"T\xc5\x8dky\xc5\x8d", U"tokyo"},                             // Tōkyō: precomposed
        {"To\xcc\x84kyo\xcc\x84", U"tokyo"},                           // the same with combining macrons
        {"Cr\xc3\xa8me Br\xc3\xbbl\xc3\xa9\x65", U"cremebrulee"},      // Crème Brûlée
        {"\xe1\xb8\x88", U"c"},                  // Ḉ: a decomposition of two steps, C with cedilla and acute
        {"\xe2\x84\xab", U"a"},                  // Å (U+212B, the ångström sign): to Å, then A and a ring
        {"\xc4\xb0stanbul", U"istanbul"},        // İ: I and a dot above, the dot dropped
        {"\xce\x86\xce\xa3", U"\u03b1\u03c3"},   // ΆΣ: alpha without its tonos, sigma lowered alone
        {"\xc3\x86r\xc3\xb8", U"\u00e6r\u00f8"}, // Ærø: letters without a decomposition stay
        {"\xed\x95\x9c", U"\u1112\u1161\u11ab"}, // 한: a Hangul syllable as its three jamo
        {"\xea\xb0\x80", U"\u1100\u1161"},       // 가: no trailing consonant
        {"\xe5\x89\x91\xe7\xbd\x91"
         "3",
         U"\u5251\u7f513"},                          // 剑网3
        {"\xef\xac\x81x\xc2\xb2", U"\ufb01x\u00b2"}, // ﬁ and ²: compatibility forms are not decomposed
        {"a\xff"
         "b\xe2\x84\xa2",
         U"ab"}, // an ill-formed byte and ™ left out
        {"", U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        std::u32string key = U"k";
        append_search_key(key, c.text);
        EXPECT_EQ(key, U"k" + c.key);
    }
}
