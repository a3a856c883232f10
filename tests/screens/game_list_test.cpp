// Building and sorting the game list, and the list screen.
#include "screens/game_list.hpp"

#include <gtest/gtest.h>

#include "support/escapes.hpp"
#include "support/fakes.hpp"

namespace {

// Every game here comes from the same source and leaves its place at the default, so tests vary
// only the name and the Steam id. Without an id, the name is all that can tie a game to a rules
// record.
InstalledGame game(std::string name, std::optional<std::uint32_t> id = std::nullopt) {
    return InstalledGame{std::move(name), id, SOURCE_STEAM};
}

// Keeps the order of the entries, so one comparison with an expected vector checks the sorting and
// also that no game was lost or doubled.
std::vector<std::string> names_of(const std::vector<GameEntry>& entries) {
    std::vector<std::string> names;
    for (const GameEntry& entry : entries) names.push_back(entry.game.name);
    return names;
}

// The caller passes the number already padded to three columns, as in "  1" or " 10", so the
// expected text states the alignment instead of computing it the way the screen does.
std::string row(const char* number_field, const char* name) {
    return std::string("  " T_GREY) + number_field + "." T_RESET " " + name + "\n";
}

TEST(GameList, SortsByFullLowerCaseFormKeepingDiscoveryOrderForTies) {
    std::vector<InstalledGame> games;
    // The three spellings of "alpha" arrive as Alpha, alpha, ALPHA and must leave in that order,
    // which only a stable sort guarantees. "zeta" and "Zulu" check that case is ignored: by plain
    // bytes "Zulu" would come before "alpha", but in lower case "ze" sorts before "zu".
    for (const char* name : {"zeta", "\xc3\x84rger", "Alpha", "alpha", "7 Days to Die", "ALPHA", "beta", "Alph",
                             "\xce\x9f\xce\x94\xce\x9f\xce\xa3", "\xce\xbf\xce\xb4\xce\xbf\xcf\x82", "Zulu"}) {
        games.push_back(game(name));
    }
    std::vector<GameEntry> entries = build_game_list(std::move(games), std::nullopt);
    // Digits before letters, case ignored, a prefix before the longer name, non-ASCII after
    // every ASCII letter; "ΟΔΟΣ" lower-cases to "οδος" with a final sigma, so it ties with
    // the name written that way and keeps its place before it.
    std::vector<std::string> expected = {"7 Days to Die",
                                         "Alph",
                                         "Alpha",
                                         "alpha",
                                         "ALPHA",
                                         "beta",
                                         "zeta",
                                         "Zulu",
                                         "\xc3\x84rger",
                                         "\xce\x9f\xce\x94\xce\x9f\xce\xa3",
                                         "\xce\xbf\xce\xb4\xce\xbf\xcf\x82"};
    EXPECT_EQ(names_of(entries), expected);
}

TEST(GameList, TiesRulesAndSettingsToEachGame) {
    std::vector<InstalledGame> games;
    games.push_back(game("Counter-Strike 2", 730));
    games.push_back(game("Unknown Farm"));
    // The per-game look names an executable, not a game. It can reach the first entry only through
    // the executables known for its rules record, so the second game, which has no record, falls
    // back to the default look.
    std::optional<CompanionSettings> settings = read_companion_settings(
        R"({"games":[{"exe":"cs2.exe","name":"Ranked","look":{"saturation":130}}],"defaultLook":{"vibrance":40}})");
    ASSERT_TRUE(settings);

    std::vector<GameEntry> entries = build_game_list(std::move(games), settings);
    ASSERT_EQ(entries.size(), 2u);
    const GameEntry& cs = entries[0];
    ASSERT_NE(cs.rules_record, nullptr);
    EXPECT_EQ(cs.rules_record->name, "Counter-Strike 2");
    EXPECT_EQ(cs.game.steam_app_id, 730u);
    ASSERT_TRUE(cs.active_features);
    // Index 0 is saturation and index 1 is vibrance: 130 from the "Ranked" look reads "130%" here,
    // and the default look's 40 reads "40%" for the other game below.
    EXPECT_EQ(cs.active_features->feature_settings[0].text, "130%");
    EXPECT_EQ(cs.active_features->look_name, "Ranked");

    const GameEntry& other = entries[1];
    EXPECT_EQ(other.rules_record, nullptr);
    // A game without a record still has rules to show, because rules_of falls back to the general
    // ones.
    EXPECT_EQ(rules_of(other)[3].note, GENERAL_RULES[3].note);
    ASSERT_TRUE(other.active_features);
    EXPECT_EQ(other.active_features->feature_settings[1].text, "40%");
    EXPECT_FALSE(other.active_features->look_name);
}

// Thousands of games against a settings file with tens of thousands of per-game looks: every
// game of one record gets that record's look, and the run stays quick (the looks are walked
// once per record, not once per game).
TEST(GameList, ManyGamesAndManyLooksEachGetTheirRecordsLook) {
    std::string document = R"({"defaultLook":{"vibrance":40},"games":[)";
    // The trailing comma of each piece is valid JSON only because the Dota 2 look is appended
    // after the loop. Being last, that look is found only after passing the 50,000 others, so
    // stopping at the first match saves nothing. A walk for each of the 6,000 entries would take
    // about 300 million steps.
    for (int i = 0; i < 50000; ++i) document += R"({"exe":"tool)" + std::to_string(i) + R"(.exe","look":{}},)";
    // The executable is written in mixed case on purpose, as looks are matched to executables
    // without regard to case.
    document += R"({"exe":"DOTA2.exe","name":"Lane","look":{"saturation":120}}]})";
    std::optional<CompanionSettings> settings = read_companion_settings(document);
    ASSERT_TRUE(settings);

    std::vector<InstalledGame> games;
    for (int i = 0; i < 3000; ++i) {
        games.push_back(game("Dota 2 copy " + std::to_string(i)));
        games.push_back(game("Farm " + std::to_string(i)));
    }
    std::vector<GameEntry> entries = build_game_list(std::move(games), settings);
    ASSERT_EQ(entries.size(), 6000u);
    for (const GameEntry& entry : entries) {
        SCOPED_TRACE(entry.game.name);
        ASSERT_TRUE(entry.active_features);
        if (entry.rules_record != nullptr) {
            EXPECT_EQ(entry.rules_record->name, "Dota 2");
            EXPECT_EQ(entry.active_features->feature_settings[0].text, "120%");
            EXPECT_EQ(entry.active_features->look_name, "Lane");
        } else {
            EXPECT_EQ(entry.active_features->feature_settings[1].text, "40%");
            EXPECT_FALSE(entry.active_features->look_name);
        }
    }
}

TEST(GameList, WithoutSettingsEntriesHaveNoFeatureSettings) {
    std::vector<InstalledGame> games;
    games.push_back(game("Counter-Strike 2", 730));
    std::vector<GameEntry> entries = build_game_list(std::move(games), std::nullopt);
    ASSERT_EQ(entries.size(), 1u);
    // Null means that no settings were found at all. Settings that are present but empty are a
    // different case, which the screen tests below rely on.
    EXPECT_FALSE(entries[0].active_features);
}

// The screen is handed entries and no settings, so whether this line appears has to follow from
// the entries' missing feature settings.
const std::string RULES_ONLY_HINT =
    "  " T_YELLOW "Duskmere Saturation settings not found, so it shows each game's rules only." T_RESET "\n";
const std::string KEY_HINT =
    "  " T_GREY "Type a number or a name and press Enter to see what's okay. Q to quit." T_RESET "\n";

TEST(GameListScreen, DrawsNumberedRowsAndHints) {
    std::vector<InstalledGame> games;
    games.push_back(game("Dota 2", 570));
    // Names come from outside the program, so control characters must not reach the terminal. The
    // escape and the line feed each become U+FFFD (bytes EF BF BD): "[31m" stays as harmless text
    // and the name keeps to one row.
    games.push_back(game("Bad\x1b[31mName\nHere"));
    const std::vector<GameEntry> without_settings = build_game_list(games, std::nullopt);
    // Default-constructed settings count as found, which is enough to drop the rules-only hint.
    // The games are copied into both calls because each call needs the full list.
    const std::vector<GameEntry> with_settings_found = build_game_list(games, CompanionSettings{});
    const std::string rows = row("  1", "Bad\xef\xbf\xbd[31mName\xef\xbf\xbdHere") + row("  2", "Dota 2");

    struct Case {
        const char* what;
        const std::vector<GameEntry>& entries;
        ListHint hint;
        std::string expected;
    };
    const Case cases[] = {
        {"rules only, for a prompt", without_settings, ListHint::Keys,
         T_BANNER + rows + "\n" + RULES_ONLY_HINT + KEY_HINT},
        {"with settings, for a prompt", with_settings_found, ListHint::Keys, T_BANNER + rows + "\n" + KEY_HINT},
        // Printed once: no prompt follows, so no line about the keys.
        {"rules only, once", without_settings, ListHint::None, T_BANNER + rows + "\n" + RULES_ONLY_HINT},
        {"with settings, once", with_settings_found, ListHint::None, T_BANNER + rows + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StringOutput out;
        ASSERT_TRUE(show_game_list(out, c.entries, c.hint));
        EXPECT_EQ(out.text, c.expected);
    }
}

TEST(GameListScreen, EmptyListSaysHowToLeaveOnlyBeforeAPrompt) {
    StringOutput for_prompt;
    ASSERT_TRUE(show_game_list(for_prompt, {}, ListHint::Keys));
    EXPECT_EQ(for_prompt.text,
              T_BANNER "  No games found.\n\n  " T_GREY "Type q and press Enter to quit." T_RESET "\n");
    StringOutput once;
    ASSERT_TRUE(show_game_list(once, {}, ListHint::None));
    EXPECT_EQ(once.text, T_BANNER "  No games found.\n\n");
    StringOutput searched;
    // The overload that takes row indices must draw the same empty screen as the one that takes
    // the whole list.
    ASSERT_TRUE(show_game_list(searched, {}, std::span<const std::size_t>{}, ListHint::Keys));
    EXPECT_EQ(searched.text, for_prompt.text);
    // The banner takes three writes, so k = 4 and k = 5 fail in the text below it. A write count
    // equal to k shows that nothing more was tried after the failure.
    for (std::size_t k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        FailingOutput failing(k);
        EXPECT_FALSE(show_game_list(failing, {}, ListHint::Keys));
        EXPECT_EQ(failing.writes, k);
    }
}

TEST(GameListScreen, NumbersFromOneThousandAreWrittenInFull) {
    std::vector<InstalledGame> games;
    // Starting at 1000 gives every name four digits, so alphabetical order equals numeric order
    // and row n holds g(999 + n): row 9 is g1008 and row 1000 is g1999. Names from g0 to g999
    // would put g10 before g2.
    for (int i = 0; i < 1000; ++i) games.push_back(game("g" + std::to_string(1000 + i)));
    std::vector<GameEntry> entries = build_game_list(std::move(games), std::nullopt);
    StringOutput out;
    ASSERT_TRUE(show_game_list(out, entries, ListHint::None));
    EXPECT_NE(out.text.find(row("  9", "g1008")), std::string::npos);
    EXPECT_NE(out.text.find(row(" 10", "g1009")), std::string::npos);
    EXPECT_NE(out.text.find(row("999", "g1998")), std::string::npos);
    // The number field is three columns wide at least, not at most: a fourth digit widens the row
    // instead of being cut off.
    EXPECT_NE(out.text.find(row("1000", "g1999")), std::string::npos);
}

TEST(GameListScreen, StopsAtTheFirstFailedWrite) {
    std::vector<InstalledGame> games;
    games.push_back(game("A"));
    games.push_back(game("B"));
    std::vector<GameEntry> entries = build_game_list(std::move(games), std::nullopt);
    StringOutput whole;
    ASSERT_TRUE(show_game_list(whole, entries, ListHint::Keys));
    // banner (3 pieces), two rows, empty line, two hints
    for (std::size_t k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        FailingOutput out(k);
        EXPECT_FALSE(show_game_list(out, entries, ListHint::Keys));
        EXPECT_EQ(out.writes, k);
        // Whatever got out before the failure must be the beginning of the full screen, with no
        // piece skipped or reordered.
        EXPECT_EQ(whole.text.compare(0, out.text.size(), out.text), 0);
    }
    // The full screen takes eight writes, so an output that fails at the ninth is never tripped.
    FailingOutput enough(9);
    EXPECT_TRUE(show_game_list(enough, entries, ListHint::Keys));
    EXPECT_EQ(enough.text, whole.text);
    // Printed once, the screen has one write fewer: the key hint.
    FailingOutput once(8);
    EXPECT_TRUE(show_game_list(once, entries, ListHint::None));
}

TEST(GameListScreen, ShowsOnlyTheRowsGivenWithTheirOwnNumbers) {
    std::vector<InstalledGame> games;
    for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"}) games.push_back(game(name));
    const std::vector<GameEntry> entries = build_game_list(std::move(games), std::nullopt);
    // Indices are zero-based and refer to the sorted entries (Alpha, Beta, Delta, Gamma), not to
    // the order in which the games were added, where 3 would be Delta.
    const std::size_t rows[] = {1, 3}; // Beta and Gamma
    StringOutput out;
    ASSERT_TRUE(show_game_list(out, entries, rows, ListHint::Keys));
    // The rows keep the numbers 2 and 4, index plus one, instead of being renumbered from 1. A
    // number therefore means the same game on a narrowed list as on the full one.
    EXPECT_EQ(out.text, T_BANNER + row("  2", "Beta") + row("  4", "Gamma") + "\n" + RULES_ONLY_HINT + KEY_HINT);

    for (std::size_t k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        FailingOutput failing(k);
        EXPECT_FALSE(show_game_list(failing, entries, rows, ListHint::Keys));
        EXPECT_EQ(failing.writes, k);
    }
}

} // namespace
