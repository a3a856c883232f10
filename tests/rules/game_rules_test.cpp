// Tests of the rules table: identities, rules, notes and sources of the records, in table order.
#include "rules/game_rules.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

// Joins a list with "|" so that a whole list is compared in one go.
template <typename T>
std::string joined(std::span<const T> items) {
    // An empty list gives an empty string, a single item stands without a separator, and the ids
    // 271590 and 3240220 give "271590|3240220". Order counts, so a reordered list fails the
    // comparison.
    std::string result;
    for (const T& item : items) {
        if (!result.empty()) result += "|";
        // The branch has to be chosen at compile time: std::to_string does not accept a string
        // view, and appending an integer to a string would add one character with that code
        // instead of its digits.
        if constexpr (std::is_same_v<T, std::uint32_t>) {
            result += std::to_string(item);
        } else {
            result += item;
        }
    }
    return result;
}

TEST(GameRules, Identities) {
    // The list fields keys, ids and exes hold the joined form; name and anti_cheat are compared as
    // they stand.
    struct Row {
        std::string_view name, keys, ids, exes, anti_cheat;
    };
    // Rows are matched to GAME_RULES by position, not by name, so a record inserted in the middle
    // of the table needs its row at the same place here. Otherwise every later row is compared
    // with the wrong record.
    const Row rows[GAME_RULES_COUNT] = {
        {"Rust", "rust", "252490", "rustclient.exe", "Easy Anti-Cheat"},
        {"ROB RUN", "robrun", "", "", ""},
        {"Rainbow Six Siege", "rainbowsixsiege|rainbowsix|r6siege", "359550",
         "rainbowsix.exe|rainbowsix_vulkan.exe|rainbowsix_be.exe", "BattlEye"},
        {"Fortnite", "fortnite", "", "fortniteclient-win64-shipping.exe", "Easy Anti-Cheat / BattlEye"},
        {"VALORANT", "valorant", "", "valorant-win64-shipping.exe", "Riot Vanguard"},
        {"Counter-Strike 2", "counterstrike2|counterstrikeglobaloffensive", "730", "cs2.exe", "VAC"},
        {"Apex Legends", "apexlegends", "1172470", "r5apex.exe|r5apex_dx12.exe", "Easy Anti-Cheat"},
        {"Escape from Tarkov", "escapefromtarkov|tarkov", "", "escapefromtarkov.exe", "BattlEye"},
        {"PUBG: Battlegrounds", "pubg|playerunknownsbattlegrounds", "578080", "tslgame.exe", "BattlEye"},
        {"Call of Duty", "callofduty|warzone", "1938090", "cod.exe|cod24-cod.exe", "Ricochet"},
        {"Overwatch 2", "overwatch", "2357570", "overwatch.exe", "Blizzard (Warden)"},
        {"Marvel Rivals", "marvelrivals", "2767030", "marvel-win64-shipping.exe", "NetEase (ACE)"},
        {"THE FINALS", "thefinals", "2073850", "discovery.exe", "Easy Anti-Cheat"},
        {"DayZ", "dayz", "221100", "dayz_x64.exe", "BattlEye"},
        {"Grand Theft Auto V", "grandtheftautov|gtav", "271590|3240220", "gta5.exe|gta5_enhanced.exe",
         "BattlEye (GTA Online)"},
        {"Rocket League", "rocketleague", "252950", "rocketleague.exe", "Easy Anti-Cheat"},
        {"League of Legends", "leagueoflegends", "", "league of legends.exe", "Riot Vanguard"},
        {"Dota 2", "dota2", "570", "dota2.exe", "VAC"},
        {"Minecraft", "minecraft", "", "javaw.exe|minecraft.windows.exe", ""},
        {"Roblox", "roblox", "", "robloxplayerbeta.exe", "Hyperion"},
        {"Destiny 2", "destiny2", "1085660", "destiny2.exe", "BattlEye"},
    };
    for (std::size_t i = 0; i < GAME_RULES_COUNT; ++i) {
        SCOPED_TRACE(rows[i].name);
        const GameRules& record = GAME_RULES[i];
        EXPECT_EQ(record.name, rows[i].name);
        // The item type is deduced from the argument, which works only because these fields are
        // spans already; an array or vector would need a conversion, and deduction does not try
        // one.
        EXPECT_EQ(joined(record.match_keys), rows[i].keys);
        EXPECT_EQ(joined(record.steam_app_ids), rows[i].ids);
        EXPECT_EQ(joined(record.exe_names), rows[i].exes);
        EXPECT_EQ(record.anti_cheat, rows[i].anti_cheat);
    }
}

// The notes that differ from the general rules, written out in full.
constexpr std::string_view N1 = "Fine for the look. Facepunch calls gamma boosting to see at night unfair.";
constexpr std::string_view N2 = "Rust doesn't allow tools that brighten its dark scenes. Turn it off.";
constexpr std::string_view N3 = "Seen as an unfair advantage in Rust. Turn it off.";
constexpr std::string_view N4 = "Server admins can ban for third-party crosshairs. Safest off.";
constexpr std::string_view N5 = "ROB RUN doesn't allow camera changes. Turn it off.";
constexpr std::string_view N6 = "ROB RUN doesn't allow a replaced crosshair. Turn it off.";
// Only the wording differs from the general rule here: the verdict stays Ok.
constexpr std::string_view N7 = "Same setting as NVIDIA's Digital Vibrance, which many CS players use.";
constexpr std::string_view N8 = "Leagues and third-party servers (like FACEIT) may not allow overlays. Check first.";
// Used with Ok, so it relaxes the general Check for the bright night feature.
constexpr std::string_view N9 = "Rocket League has no dark spots to hide in.";
// Shared by three records, each time turning the crosshair's general Check into Ok.
constexpr std::string_view N10 = "This game has no aiming crosshair, so it changes nothing.";
constexpr std::string_view N11 = "Seeing more of the map than the camera shows can count as an unfair advantage.";
// Fills the last four cells of two records. The general verdict of those features is Check
// already, so only the note changes.
constexpr std::string_view N12 = "Fine on your own. Servers set their own rules.";
constexpr std::string_view N13 = "Battlestate blocked a screen colour tool as unfair and warned of bans. Check first.";
constexpr std::string_view N14 = "Battlestate treats screen filters that brighten the game as unfair. Turn it off.";
// One note for four cells of the same record. It tightens the first two features from Ok to Check
// and replaces just the note of the next two.
constexpr std::string_view N15 = "Fortnite's anti-cheat kicks players who run visual enhancement tools.";
constexpr std::string_view N16 = "Riot's rules name zoom hacks as an unfair advantage.";
constexpr std::string_view N17 = "Bungie acts against aids used to gain an edge over other players.";
constexpr std::string_view N18 = "Bungie does not ban for overlays, but blocks those that inject into the game.";

TEST(GameRules, RulesOfEveryRecord) {
    // A cell without a value is the feature's general rule.
    using Cell = std::optional<FeatureRule>;
    constexpr Verdict OK = Verdict::Ok, CHECK = Verdict::Check, NO = Verdict::No;
    // An empty optional, which the loop below replaces with the general rule of the cell's own
    // column, so the same G means something different in each column.
    const Cell G = std::nullopt;
    const std::array<Cell, FEATURE_COUNT> all_general = {G, G, G, G, G, G};
    // Row r belongs to GAME_RULES[r], and cell f to ALL_FEATURES[f]. Rows left out at the end
    // would be filled with empty cells and so expect the general rules, which makes a new record
    // with rules of its own depend on its row being added here.
    const std::array<Cell, FEATURE_COUNT> expected[GAME_RULES_COUNT] = {
        {G, G, FeatureRule{CHECK, N1}, FeatureRule{NO, N2}, FeatureRule{NO, N3}, FeatureRule{CHECK, N4}},
        {G, G, G, G, FeatureRule{NO, N5}, FeatureRule{NO, N6}},
        all_general,
        {FeatureRule{CHECK, N15}, FeatureRule{CHECK, N15}, FeatureRule{CHECK, N15}, FeatureRule{CHECK, N15}, G, G},
        {G, G, G, G, FeatureRule{CHECK, N16}, G},
        {G, FeatureRule{OK, N7}, G, G, G, FeatureRule{CHECK, N8}},
        all_general,
        {FeatureRule{CHECK, N13}, FeatureRule{CHECK, N13}, FeatureRule{NO, N14}, FeatureRule{NO, N14}, G, G},
        all_general,
        all_general,
        all_general,
        all_general,
        all_general,
        all_general,
        all_general,
        {G, G, G, FeatureRule{OK, N9}, G, FeatureRule{OK, N10}},
        {G, G, G, G, FeatureRule{CHECK, N11}, FeatureRule{OK, N10}},
        {G, G, G, G, FeatureRule{CHECK, N11}, FeatureRule{OK, N10}},
        {G, G, FeatureRule{CHECK, N12}, FeatureRule{CHECK, N12}, FeatureRule{CHECK, N12}, FeatureRule{CHECK, N12}},
        {G, G, FeatureRule{CHECK, N12}, FeatureRule{CHECK, N12}, FeatureRule{CHECK, N12}, FeatureRule{CHECK, N12}},
        {G, G, G, FeatureRule{CHECK, N17}, FeatureRule{CHECK, N17}, FeatureRule{CHECK, N18}},
    };
    for (std::size_t r = 0; r < GAME_RULES_COUNT; ++r) {
        for (std::size_t f = 0; f < FEATURE_COUNT; ++f) {
            // Names both the record and the feature, since a failing verdict or note alone would
            // not show which of the cells it came from.
            SCOPED_TRACE(testing::Message() << GAME_RULES[r].name << ", " << feature_name(ALL_FEATURES[f]));
            // For r = 0, the cell at f = 0 is empty, so GENERAL_RULES[0] with its Ok is wanted,
            // while the cell at f = 3 holds No with N2 and wins over the general Check. A record
            // thus has to carry a full rule for each feature, including those that merely repeat
            // the general one.
            const FeatureRule want = expected[r][f].value_or(GENERAL_RULES[f]);
            EXPECT_EQ(GAME_RULES[r].rules[f].verdict, want.verdict);
            EXPECT_EQ(GAME_RULES[r].rules[f].note, want.note);
        }
    }
}

TEST(GameRules, SourcesOfEveryRecordAsTheReportShowsThem) {
    // Two records cite the same source, at rows 4 and 16.
    const std::string_view riot = "Riot Games, Third Party Applications";
    // In table order again. Commas belong to the text of a source and only "|" parts one source
    // from the next, so row 5 expects two sources and row 7 a single one.
    const std::string_view expected[GAME_RULES_COUNT] = {
        "",
        "",
        "Ubisoft code of conduct, 2016-06",
        "Epic Games help, Disallowed Program Kick",
        riot,
        "Valve, CS2 Trusted Mode|FACEIT, Anti-Cheat",
        "",
        "Battlestate Games, 2023-02-14, reported by Insider Gaming",
        "PUBG Corporation, 2018-02, reported by PC Gamer",
        "Activision, Security Enforcement Policy, 2021-11-16",
        "Blizzard, 2018-09, reported by PC Gamer",
        "",
        "Embark Studios, Anti-Cheat FAQ",
        "",
        "Rockstar Games, GTA Online BattlEye FAQ, 2024-09-20",
        "",
        riot,
        "Valve, 2023-02-21",
        "",
        "",
        "Bungie, 2017-10-25|Bungie, This Week at Bungie, 2023-04-13",
    };
    for (std::size_t i = 0; i < GAME_RULES_COUNT; ++i) {
        SCOPED_TRACE(GAME_RULES[i].name);
        // Compares the number, order and exact text of the sources at once; a record without
        // sources joins to an empty string.
        EXPECT_EQ(joined(GAME_RULES[i].sources), expected[i]);
    }
}

} // namespace
