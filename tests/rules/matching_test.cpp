// Tests of name normalisation, matching a found game to its record, and the by-name test.
#include "rules/matching.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace {

TEST(Matching, NormaliseName) {
    struct Case {
        std::string_view name, expected;
    };
    const Case cases[] = {
        {"Tom Clancy's Rainbow Six\xc2\xae Siege", "tomclancysrainbowsixsiege"},
        {"PUBG: BATTLEGROUNDS", "pubgbattlegrounds"},
        // The characters just outside each kept range: / : @ [ ` {
        {"/09:@AZ[`az{", "09azaz"},
        // Non-ASCII letters are dropped, not folded: é, É, full-width A and 1, and stray bytes.
        {"Caf\xc3\xa9 Racer", "cafracer"},
        {"\xc3\x89t\xc3\xa9", "t"},
        {"\xef\xbc\xa1\xef\xbc\x91", ""},
        {"\xff\x80x", "x"},
        {"\xe2\x84\xa2\xc2\xae - !", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(normalise_name(c.name), c.expected);
    }
}

TEST(Matching, FindRules) {
    struct Case {
        std::string_view name;
        std::optional<std::uint32_t> steam_app_id;
        std::optional<std::string_view> expected; // the record's name, or none
    };
    const Case cases[] = {
        // The Steam id decides whatever the name, and before any name of an earlier record.
        {"Some Other Title", 730, "Counter-Strike 2"},
        {"", 730, "Counter-Strike 2"},
        {"Grand Theft Auto V Enhanced", 3240220, "Grand Theft Auto V"},
        {"GTA", 271590, "Grand Theft Auto V"},
        {"Rust", 578080, "PUBG: Battlegrounds"},
        // An id in no record falls back to the name.
        {"Dota 2", 999999, "Dota 2"},
        {"Text Editor 7", 999999, std::nullopt},
        // "rust" matches only the bare name.
        {"Rust", std::nullopt, "Rust"},
        {"RUST", std::nullopt, "Rust"},
        {"  R.U.S.T.  ", std::nullopt, "Rust"},
        {"Rustic Farm", std::nullopt, std::nullopt},
        {"Trust Me", std::nullopt, std::nullopt},
        {"Rust Staging Branch", std::nullopt, std::nullopt},
        {"Rust Valorant", std::nullopt, "VALORANT"},
        // Every other key is found anywhere in the name.
        {"Tom Clancy's Rainbow Six\xc2\xae Siege", std::nullopt, "Rainbow Six Siege"},
        {"PUBG: BATTLEGROUNDS", std::nullopt, "PUBG: Battlegrounds"},
        {"Counter-Strike: Global Offensive", std::nullopt, "Counter-Strike 2"},
        {"Minecraft Launcher", std::nullopt, "Minecraft"},
        {"Minecraft Dungeons", std::nullopt, "Minecraft"},
        {"Escape from Tarkov: Arena", std::nullopt, "Escape from Tarkov"},
        {"Call of Duty\xc2\xae: Warzone\xe2\x84\xa2", std::nullopt, "Call of Duty"},
        {"Warzone 2.0", std::nullopt, "Call of Duty"},
        {"Overwatch 2", std::nullopt, "Overwatch 2"},
        {"Grand Theft Auto V Legacy", std::nullopt, "Grand Theft Auto V"},
        // The last record, by its Steam id and by its name.
        {"Destiny 2: The Final Shape", 1085660, "Destiny 2"},
        {"Destiny 2", std::nullopt, "Destiny 2"},
        {"Destiny", std::nullopt, std::nullopt},
        // When keys of several records are found, the earlier record wins.
        {"Roblox Rainbow Six", std::nullopt, "Rainbow Six Siege"},
        {"Minecraft Fortnite", std::nullopt, "Fortnite"},
        // Nothing left after normalising matches nothing by name.
        {"Caf\xc3\xa9 Racer", std::nullopt, std::nullopt},
        {"\xef\xbc\xb2\xef\xbd\x8f\xef\xbd\x82\xef\xbd\x8c\xef\xbd\x8f\xef\xbd\x98", std::nullopt, std::nullopt},
        {"\xe2\x84\xa2 - \xc2\xae", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " / id "
                                        << (c.steam_app_id ? std::to_string(*c.steam_app_id) : "none"));
        const GameRules* record = find_rules(c.steam_app_id, c.name);
        if (!c.expected) {
            EXPECT_EQ(record, nullptr) << record->name;
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->name, *c.expected);
        EXPECT_GE(record, GAME_RULES.data());
        EXPECT_LT(record, GAME_RULES.data() + GAME_RULES.size());
    }
}

TEST(Matching, IsKnownGame) {
    struct Case {
        std::string_view name;
        bool known;
    };
    const Case cases[] = {
        {"Roblox Player", true}, {"Text Editor 7", false},    {"Rust", true},
        {"Rustic Farm", false},  {"League of Legends", true}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_known_game(c.name), c.known);
    }
}

} // namespace
