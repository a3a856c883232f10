// Finding games by words, inside their names and with one slip; the slip's edit distance.
#include "screens/game_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "screens/game_list.hpp"

namespace {

// Real names: those players asked for by short forms, numbers, a slip or another script, and
// names with I, II, IV, V, X, number words, accents, non-Latin scripts, &, : and +.
const char* const NAMES[] = {
    "Tom Clancy's Rainbow Six\xc2\xae Siege", // ®
    "Street Fighter\xe2\x84\xa2 6",           // ™
    "Grand Theft Auto V",
    "Grand Theft Auto IV",
    "Grand Theft Auto: San Andreas",
    "Overwatch\xc2\xae 2",
    "Call of Duty\xc2\xae: Modern Warfare\xc2\xae III",
    "Call of Duty\xc2\xae: Black Ops 6",
    "Escape from Tarkov",
    "Cyberpunk 2077",
    "ELDEN RING",
    "T\xc5\x8dky\xc5\x8d Xanadu eX+", // Tōkyō
    "\xe5\x89\x91\xe7\xbd\x91"
    "3", // 剑网3
    "\xe5\xb4\xa9\xe5\x9d\x8f"
    "3", // 崩坏3
    "Counter-Strike 2",
    "FINAL FANTASY X/X-2 HD Remaster",
    "FINAL FANTASY XIV Online",
    "Diablo II: Resurrected",
    "I Am Bread",
    "STAR WARS\xe2\x84\xa2 Episode I Racer",
    "Left 4 Dead 2",
    "Six Days in Fallujah",
    "Two Point Hospital",
    "Sam & Max Save the World",
    "\xc5\x8ckami HD",                          // Ōkami
    "\xd0\xa1\xd0\xbc\xd1\x83\xd1\x82\xd0\xb0", // Смута
    "Halo Infinite",
    "Halo: The Master Chief Collection",
};

std::vector<GameEntry> real_list() {
    std::vector<InstalledGame> games;
    for (const char* name : NAMES) games.push_back(InstalledGame{name, std::nullopt, SOURCE_STEAM});
    return build_game_list(std::move(games), std::nullopt);
}

std::vector<std::string> names_at(const std::vector<GameEntry>& entries, const std::vector<std::size_t>& places) {
    std::vector<std::string> names;
    for (std::size_t place : places) names.push_back(entries.at(place).game.name);
    return names;
}

// The tier as a number, 0 for none.
int tier_number(const FoundGames& found) { return found.tier ? static_cast<int>(*found.tier) : 0; }

const std::string RAINBOW = NAMES[0];
const std::string FIGHTER = NAMES[1];
const std::string GTA_V = NAMES[2];
const std::string GTA_IV = NAMES[3];
const std::string GTA_SA = NAMES[4];
const std::string OVERWATCH = NAMES[5];
const std::string MW3 = NAMES[6];
const std::string BO6 = NAMES[7];
const std::string TARKOV = NAMES[8];
const std::string CYBERPUNK = NAMES[9];
const std::string ELDEN = NAMES[10];
const std::string TOKYO = NAMES[11];
const std::string JIANWANG = NAMES[12];
const std::string CS2 = NAMES[14];
const std::string FF10 = NAMES[15];
const std::string FF14 = NAMES[16];
const std::string DIABLO = NAMES[17];
const std::string BREAD = NAMES[18];
const std::string RACER = NAMES[19];
const std::string L4D2 = NAMES[20];
const std::string SIX_DAYS = NAMES[21];
const std::string TWO_POINT = NAMES[22];
const std::string SAM_MAX = NAMES[23];
const std::string OKAMI = NAMES[24];
const std::string SMUTA = NAMES[25];
const std::string HALO = NAMES[26];
const std::string HALO_MCC = NAMES[27];

TEST(GameSearch, EachTypedTextFindsItsGamesInItsTier) {
    const std::vector<GameEntry> entries = real_list();
    struct Case {
        const char* typed;
        int tier;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        // Tier 1, by words: short forms cut into pieces that begin consecutive words, numbers
        // spelled as words or Roman numerals answering to their digits.
        {"r6", 1, {RAINBOW}}, // not Street Fighter 6, whose "fighter6" ends in r6
        {"r6s", 1, {RAINBOW}},
        {"gta5", 1, {GTA_V}},
        {"gta iv", 1, {GTA_IV}},
        {"gta 4", 1, {GTA_IV}},
        {"mw3", 1, {MW3}},
        {"bo6", 1, {BO6}},
        {"eft", 1, {TARKOV}}, // not Grand Theft Auto, whose "theft" holds eft
        {"cs2", 1, {CS2}},
        {"ff10", 1, {FF10}},
        {"ff14", 1, {FF14}},
        {"l4d2", 1, {L4D2}},
        {"d2", 1, {DIABLO, L4D2}},
        {"xx", 1, {FF10}},
        {"ii", 1, {MW3, DIABLO}}, // ii begins iii
        {"2077", 1, {CYBERPUNK}},
        {"escape tarkov", 1, {TARKOV}},
        {"counter strike", 1, {CS2}},
        {"counterstrike", 1, {CS2}},
        {"theft", 1, {GTA_IV, GTA_V, GTA_SA}},
        {"halo", 1, {HALO, HALO_MCC}},
        {"diablo 2", 1, {DIABLO}},
        {"star wars 1", 1, {RACER}},
        {"6 days", 1, {SIX_DAYS}},
        {"2 point hospital", 1, {TWO_POINT}},
        {"sam & max", 1, {SAM_MAX}},
        {"sam max", 1, {SAM_MAX}},
        // Accents and other scripts by their keys: letters without their marks, lower-cased.
        {"tokyo", 1, {TOKYO}},
        {"T\xc5\x8dky\xc5\x8d xanadu", 1, {TOKYO}},
        {"okami", 1, {OKAMI}},
        {"\xd0\xa1\xd0\x9c\xd0\xa3\xd0\xa2\xd0\x90", 1, {SMUTA}}, // СМУТА
        {"\xe5\x89\x91\xe7\xbd\x91"
         "3",
         1,
         {JIANWANG}}, // 剑网3, not every name with a 3
        // One character: a whole word (or the digits it answers to), or the first character of
        // the first word.
        {"c", 1, {BO6, MW3, CS2, CYBERPUNK}},
        {"6", 1, {BO6, SIX_DAYS, FIGHTER, RAINBOW}},
        {"5", 1, {GTA_V}},
        {"4", 1, {GTA_IV, L4D2}},
        {"v", 1, {GTA_V}},
        {"x", 1, {FF10}},
        {"10", 1, {FF10}},
        {"i", 1, {BREAD, RACER}},
        {"1", 1, {RACER}}, // the I of I Am Bread is its first word, not a number
        // Looser pieces when no name matches by words, for typed words of at most four
        // characters: a piece begins a word and the word holds the rest in order.
        {"ow2", 1, {OVERWATCH}},
        {"eldn ring", 1, {ELDEN}},
        // Tier 2, inside the name, with the same keys.
        {"oun", 2, {CS2}},
        {"rike", 2, {CS2}},
        {"\xe7\xbd\x91"
         "3",
         2,
         {JIANWANG}}, // 网3
        // Text without a letter or digit: what the names hold, on their lower-case forms.
        {"-", 2, {CS2, FF10}},
        {"&", 2, {SAM_MAX}},
        {"+", 2, {TOKYO}},
        // Tier 3, one slip: a letter left out, added, changed or two swapped; shorter typed
        // words held anywhere, typed words in any order.
        {"cyberpnk", 3, {CYBERPUNK}},
        {"cybrepunk", 3, {CYBERPUNK}},
        {"cyberpuunk", 3, {CYBERPUNK}},
        {"overwatsh", 3, {OVERWATCH}},
        {"eldenn ring", 3, {ELDEN}},
        {"halo infinte", 3, {HALO}},
        {"hd okmai", 3, {OKAMI}},
        {"tarkov escape", 3, {TARKOV}},
        {"grand theft auot", 3, {GTA_IV, GTA_V, GTA_SA}},
        // By total edits, then in list order: one edit from "fantasyxi", two from "fantasyxx".
        {"fantasyzi", 3, {FF14, FF10}},
        // Nothing.
        {"zelda", 0, {}},
        {"cybrpnkk", 0, {}},                 // three edits, over the budget of two
        {"tarkvoo", 0, {}},                  // two edits, over the budget of one
        {"\xe5\x8e\x9f\xe7\xa5\x9e", 0, {}}, // 原神
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const FoundGames found = find_games_by_name(entries, c.typed);
        EXPECT_EQ(tier_number(found), c.tier);
        EXPECT_EQ(names_at(entries, found.places), c.found);
    }
    EXPECT_EQ(tier_number(find_games_by_name({}, "cs2")), 0);
}

TEST(GameSearch, TheLooserPiecesAreTriedOnlyWhenNoNameMatchesByWords) {
    std::vector<InstalledGame> games;
    for (const char* name : {"Overwatch 2", "Ocean Wave 2", "Cyberpunk 2077"})
        games.push_back(InstalledGame{name, std::nullopt, SOURCE_STEAM});
    const std::vector<GameEntry> entries = build_game_list(std::move(games), std::nullopt);
    // o|w|2 begins the words of Ocean Wave 2, so Overwatch 2 (ow|2, loosely) is not shown.
    const FoundGames found = find_games_by_name(entries, "ow2");
    EXPECT_EQ(tier_number(found), 1);
    EXPECT_EQ(names_at(entries, found.places), std::vector<std::string>{"Ocean Wave 2"});
    // A typed word of five characters gets no looser pieces ("owtch" would fit overwatch
    // loosely, and is two edits from any stretch of it), and digits fit only as prefixes ("27"
    // would fit 2077 loosely).
    EXPECT_EQ(tier_number(find_games_by_name(entries, "owtch")), 0);
    EXPECT_EQ(tier_number(find_games_by_name(entries, "c27")), 0);
    EXPECT_EQ(tier_number(find_games_by_name(entries, "ovrwatch")), 3);
}

TEST(SlipDistance, EachKindOfEditAgainstTheBestStretch) {
    struct Case {
        const char32_t* word;
        const char32_t* text;
        std::size_t distance;
    };
    const Case cases[] = {
        // The whole text, and stretches at its start, middle and end.
        {U"cyberpunk", U"cyberpunk", 0},
        {U"tarkov", U"tarkovescape", 0},
        {U"strike", U"counterstrike2", 0},
        {U"ring", U"eldenring", 0},
        // Each kind of edit, at the start, the middle and the end of the text.
        {U"cyberpnk", U"cyberpunk2077", 1},   // a letter left out
        {U"cyberpuunk", U"cyberpunk2077", 1}, // a letter added
        {U"cyberpank", U"cyberpunk2077", 1},  // a letter changed
        {U"cybrepunk", U"cyberpunk2077", 1},  // two neighbours swapped: one edit, not two
        {U"strkie", U"counterstrike2", 1},
        {U"stirke", U"counterstrike2", 1},
        {U"rnig", U"eldenring", 1},
        {U"rign", U"eldenring", 1},
        {U"tarkvoo", U"escapefromtarkov", 2},
        {U"rin", U"eldenring", 0},
        {U"ringg", U"eldenring", 1},
        {U"xring", U"eldenring", 1},
        // Several edits; nothing in common costs the word's length (the empty stretch).
        {U"cybrpnk", U"cyberpunk", 2},
        {U"abcd", U"xyz", 4},
        {U"abc", U"", 3},
        {U"", U"abc", 0},
        {U"ab", U"ba", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u32string(c.word)) + " in " +
                     testing::PrintToString(std::u32string(c.text)));
        EXPECT_EQ(slip_distance(c.word, c.text), c.distance);
    }
}

// The whole table, every cell, as the definition gives it.
std::size_t full_table_distance(const std::u32string& word, const std::u32string& text) {
    const std::size_t m = word.size();
    const std::size_t n = text.size();
    std::vector<std::vector<std::size_t>> d(m + 1, std::vector<std::size_t>(n + 1, 0));
    for (std::size_t i = 0; i <= m; ++i) d[i][0] = i;
    for (std::size_t i = 1; i <= m; ++i) {
        for (std::size_t j = 1; j <= n; ++j) {
            d[i][j] =
                std::min({d[i - 1][j - 1] + (word[i - 1] == text[j - 1] ? 0 : 1), d[i - 1][j] + 1, d[i][j - 1] + 1});
            if (i > 1 && j > 1 && word[i - 1] == text[j - 2] && word[i - 2] == text[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    std::size_t best = m;
    for (std::size_t j = 0; j <= n; ++j) best = std::min(best, d[m][j]);
    return best;
}

TEST(SlipDistance, StoppingAtTheCapChangesNothingBelowIt) {
    // Words and texts over three letters, so that matches, swaps and near misses are common.
    std::mt19937 random(11);
    auto text_of = [&](std::size_t length) {
        std::u32string text;
        for (std::size_t k = 0; k < length; ++k) text += static_cast<char32_t>(U'a' + random() % 3);
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::u32string word = text_of(1 + random() % 10);
        const std::u32string text = text_of(random() % 16);
        const std::size_t expected = full_table_distance(word, text);
        SCOPED_TRACE(testing::PrintToString(word) + " in " + testing::PrintToString(text));
        EXPECT_EQ(slip_distance(word, text), expected);
        for (std::size_t cap : {1u, 2u, 3u}) EXPECT_EQ(slip_distance(word, text, cap), std::min(expected, cap));
    }
}

} // namespace
