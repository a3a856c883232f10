// Tests of working out the six feature settings and the look name from the companion settings.
#include "settings/active_features.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/companion_settings.hpp"

namespace {

// Feeds settings documents through read_companion_settings and then evaluate_features, and
// compares the result with what is expected of two games: one with executable names and one with
// none. Each table row holds a document, the names of the first game and an Outcome for either
// game. The loop parses a document once and evaluates it for both games; expect_outcome then
// checks the six settings slot by slot, and the look name last. The constants and small helpers
// above the table supply the outcomes that recur in it, and no state passes from one row to the
// next.
struct Outcome {
    // The slots are saturation, vibrance, the joined adjustments from gamma to whites, Dark Boost,
    // zoom and crosshair. Rows fill them by position, so a new order of Feature means reordering
    // every row.
    std::vector<FeatureSetting> settings; // six, in Feature order
    // Empty when no entry of "games" claims the game, and also when the claiming entry's name is
    // not text; an empty text is still a name. Pausing does not remove it: the paused row expects
    // "Ranked" beside six paused settings.
    std::optional<std::string> look_name;
};

// The flag is compared as well as the text, so a setting that reads as off must also come with on
// == false.
const FeatureSetting OFF{"Off", false};
// Saturation at rest: 100 counts as no change, so the flag is false although a percentage is
// shown. A look without an integer saturation gives the same result, as with 100.0 in the
// document.
const FeatureSetting NORMAL{"100% (normal)", false};
const FeatureSetting PAUSED{"Off (paused)", false};

// The text does not decide the flag, so "0%" can be on too: a vibrance of 0 written in the look
// counts as switched on, where a missing one gives OFF.
FeatureSetting on(std::string text) { return {std::move(text), true}; }

// Only the first slot differs, because saturation rests at 100% and the other five at plain off.
const std::vector<FeatureSetting> ALL_DEFAULT = {NORMAL, OFF, OFF, OFF, OFF, OFF};
// Pausing overrides the values themselves: with saturation, Dark Boost, zoom and crosshair all set
// in the document, both games still get this.
const std::vector<FeatureSetting> ALL_PAUSED = {PAUSED, PAUSED, PAUSED, PAUSED, PAUSED, PAUSED};

// Every feature at its default except zoom, which is the same for every game.
Outcome zoom_only(FeatureSetting zoom) { return {{NORMAL, OFF, OFF, OFF, std::move(zoom), OFF}, std::nullopt}; }

// Lower-case, since the reader lower-cases each entry's exe before the match: "CS2.EXE" in a
// document still claims this game. The views point at string literals, which last as long as the
// program.
const std::vector<std::string_view> CS2 = {"cs2.exe"};
// One game with two executables; an entry that names either of them claims it.
const std::vector<std::string_view> SIEGE = {"rainbowsix.exe", "rainbowsix_vulkan.exe"};

// Judging each document for two games shows both that an entry reaches its own game and that its
// look does not leak into another.
struct Case {
    const char* what;
    // Must be JSON that the reader accepts, since a rejected document ends the whole test. It need
    // not be an object: null gives the defaults.
    std::string document;
    std::vector<std::string_view> exe_names; // of the game with a record
    // Taken from the earliest matching entry of "games", unless autoSwitch is the boolean false.
    // The entry's look replaces the default look whole: an entry without a look gives ALL_DEFAULT
    // even where the default look sets saturation to 80.
    Outcome game;                            // for that game
    // Built from the default look and the top-level switches, never with a look name. An entry
    // whose exe is empty does not match the empty list either.
    Outcome no_record;                       // for a game without a record (no exe names)
};

// Returns void because a fatal GoogleTest assertion leaves its function with a bare return. That
// return ends only this comparison; the caller goes on to the other game and the next row.
void expect_outcome(const ActiveFeatures& actual, const Outcome& expected) {
    // Has to come first: it keeps the index below within actual.feature_settings.
    ASSERT_EQ(actual.feature_settings.size(), expected.settings.size());
    for (std::size_t i = 0; i < expected.settings.size(); ++i) {
        // Counts from 0, so "feature 4" is zoom.
        SCOPED_TRACE("feature " + std::to_string(i));
        EXPECT_EQ(actual.feature_settings[i].text, expected.settings[i].text);
        EXPECT_EQ(actual.feature_settings[i].on, expected.settings[i].on);
    }
    // Compares presence as well as text, so an entry named "" does not pass for one without a
    // name.
    EXPECT_EQ(actual.look_name, expected.look_name);
}

// In the first row the entry gives no vibrance, so its game shows OFF there although the default
// look has 40; only the game without a record gets "40%". Zoom comes from the top level, so its
// 150 becomes "On, 1.5x" for both.
TEST(EvaluateFeatures, GivesSixSettingsAndTheLookName) {
    // Gamma and zoom are hundredths: 110 shows as 1.10, 150 as 1.5x, and zoom without an integer
    // level as 2.0x. The other adjustments carry a sign; those at 0 are left out, as is gamma at
    // 100. An integer outside 64 bits counts as missing: 9223372036854775808 is one above the
    // largest, so saturation stays NORMAL, while -9223372036854775808 still fits. A hundredth of
    // that lowest value ends in 758.08, but doubles of this size are 16 apart, so the text ends in
    // 760.
    const Case cases[] = {
        {"the worked example",
         R"({"enabled":true,
             "games":[{"exe":"CS2.EXE","name":"Ranked","look":{"saturation":130,"gamma":110,"shadows":15}}],
             "defaultLook":{"vibrance":40},
             "zoom":{"enabled":true,"level":150}})",
         CS2,
         {{on("130%"), OFF, on("gamma 1.10, shadows +15"), OFF, on("On, 1.5x"), OFF}, "Ranked"},
         {{NORMAL, on("40%"), OFF, OFF, on("On, 1.5x"), OFF}, std::nullopt}},
        {"an empty object", "{}", CS2, {ALL_DEFAULT, std::nullopt}, {ALL_DEFAULT, std::nullopt}},
        {"a document that is null", "null", CS2, {ALL_DEFAULT, std::nullopt}, {ALL_DEFAULT, std::nullopt}},

        // Pausing and switching the per-game looks off.
        {"paused, with everything switched on",
         R"({"enabled":false,"games":[{"exe":"cs2.exe","name":"Ranked","look":{"saturation":130}}],
             "defaultLook":{"vibrance":40},"darkBoost":{"enabled":true},"zoom":{"enabled":true},
             "crosshair":{"enabled":true}})",
         CS2,
         {ALL_PAUSED, "Ranked"},
         {ALL_PAUSED, std::nullopt}},
        {"enabled given as text does not pause",
         R"({"enabled":"false","crosshair":{"enabled":true}})",
         CS2,
         {{NORMAL, OFF, OFF, OFF, OFF, on("On")}, std::nullopt},
         {{NORMAL, OFF, OFF, OFF, OFF, on("On")}, std::nullopt}},
        {"autoSwitch false uses the default look for every game",
         R"({"autoSwitch":false,"games":[{"exe":"cs2.exe","name":"Ranked","look":{"saturation":130}}],
             "defaultLook":{"saturation":80}})",
         CS2,
         {{on("80%"), OFF, OFF, OFF, OFF, OFF}, std::nullopt},
         {{on("80%"), OFF, OFF, OFF, OFF, OFF}, std::nullopt}},
        {"autoSwitch given as text keeps the per-game looks",
         R"({"autoSwitch":"false","games":[{"exe":"cs2.exe","name":"Ranked","look":{"saturation":130}}],
             "defaultLook":{"saturation":80}})",
         CS2,
         {{on("130%"), OFF, OFF, OFF, OFF, OFF}, "Ranked"},
         {{on("80%"), OFF, OFF, OFF, OFF, OFF}, std::nullopt}},

        // Which entry of "games" claims a game.
        {"the earlier of two entries for one executable",
         R"({"games":[{"exe":"cs2.exe","name":"First","look":{"saturation":110}},
                      {"exe":"cs2.exe","name":"Second","look":{"saturation":120}}]})",
         CS2,
         {{on("110%"), OFF, OFF, OFF, OFF, OFF}, "First"},
         {ALL_DEFAULT, std::nullopt}},
        {"exe lower-cased before the comparison",
         R"({"games":[{"exe":"RainbowSix.EXE","name":"Siege","look":{"vibrance":10}}]})",
         SIEGE,
         {{NORMAL, on("10%"), OFF, OFF, OFF, OFF}, "Siege"},
         {ALL_DEFAULT, std::nullopt}},
        {"the record's second executable",
         R"({"games":[{"exe":"rainbowsix_vulkan.exe","name":"Vulkan","look":{"vibrance":-10}}]})",
         SIEGE,
         {{NORMAL, on("-10%"), OFF, OFF, OFF, OFF}, "Vulkan"},
         {ALL_DEFAULT, std::nullopt}},
        {"the full lower-case mapping, not ASCII folding",
         R"({"games":[{"exe":"ÉLITE.EXE","name":"Élite","look":{"saturation":90}}]})",
         {"élite.exe"},
         {{on("90%"), OFF, OFF, OFF, OFF, OFF}, "Élite"},
         {ALL_DEFAULT, std::nullopt}},
        {"a path is compared whole",
         R"({"games":[{"exe":"C:\\Games\\cs2.exe","name":"Path","look":{"saturation":130}}]})",
         CS2,
         {ALL_DEFAULT, std::nullopt},
         {ALL_DEFAULT, std::nullopt}},
        {"entries that are not objects or lack a text exe are passed over",
         R"({"games":[5,"cs2.exe",{"name":"NoExe","look":{"saturation":1}},
                      {"exe":7,"name":"Number","look":{"saturation":2}},
                      {"exe":["cs2.exe"],"look":{"saturation":3}},{"exe":"","look":{"saturation":4}},
                      {"exe":"cs2.exe","name":"Hit","look":{"vibrance":0}}]})",
         CS2,
         {{NORMAL, on("0%"), OFF, OFF, OFF, OFF}, "Hit"},
         {ALL_DEFAULT, std::nullopt}},
        {"games that is not an array",
         R"({"games":{"exe":"cs2.exe","name":"Object","look":{"saturation":130}},"defaultLook":{"saturation":80}})",
         CS2,
         {{on("80%"), OFF, OFF, OFF, OFF, OFF}, std::nullopt},
         {{on("80%"), OFF, OFF, OFF, OFF, OFF}, std::nullopt}},
        {"an entry without a look does not fall back to the default; an empty name is a name",
         R"({"games":[{"exe":"cs2.exe","name":""}],"defaultLook":{"saturation":80,"vibrance":5,"gamma":120}})",
         CS2,
         {ALL_DEFAULT, ""},
         {{on("80%"), on("5%"), on("gamma 1.20"), OFF, OFF, OFF}, std::nullopt}},
        {"a name that is not text gives no look name",
         R"({"games":[{"exe":"cs2.exe","name":5,"look":{"saturation":0}}],"defaultLook":{"saturation":-20}})",
         CS2,
         {{on("0%"), OFF, OFF, OFF, OFF, OFF}, std::nullopt},
         {{on("-20%"), OFF, OFF, OFF, OFF, OFF}, std::nullopt}},

        // Look values: integers only, the neutral values, the order of the adjustments.
        {"neutral values and numbers that are not integers",
         R"({"games":[{"exe":"cs2.exe","look":{"saturation":100,"vibrance":0,"gamma":1.2,"brightness":0,"whites":-1}}],
             "defaultLook":{"saturation":100.0,"vibrance":1.5e1,"gamma":100,"brightness":0,"shadows":0,
                            "blacks":0,"highlights":0,"whites":0}})",
         CS2,
         {{NORMAL, on("0%"), on("whites -1"), OFF, OFF, OFF}, std::nullopt},
         {ALL_DEFAULT, std::nullopt}},
        {"every adjustment, in the fixed order",
         R"({"games":[{"exe":"cs2.exe","look":{"gamma":-50,"blacks":-3}}],
             "defaultLook":{"whites":12,"highlights":7,"gamma":95,"blacks":-3,"shadows":-5,"brightness":10}})",
         CS2,
         {{NORMAL, OFF, on("gamma -0.50, blacks -3"), OFF, OFF, OFF}, std::nullopt},
         {{NORMAL, OFF, on("gamma 0.95, brightness +10, shadows -5, blacks -3, highlights +7, whites +12"), OFF, OFF,
           OFF},
          std::nullopt}},
        {"the 64-bit extremes",
         R"({"games":[{"exe":"cs2.exe","look":{"saturation":9223372036854775808,"vibrance":-9223372036854775809,
                                              "gamma":250}}],
             "defaultLook":{"saturation":-9223372036854775808,"vibrance":9223372036854775807,
                            "gamma":-9223372036854775808,"brightness":9223372036854775807,
                            "shadows":-9223372036854775808},
             "zoom":{"enabled":true,"level":-9223372036854775808}})",
         CS2,
         {{NORMAL, OFF, on("gamma 2.50"), OFF, on("On, -92233720368547760.0x"), OFF}, std::nullopt},
         {{on("-9223372036854775808%"), on("9223372036854775807%"),
           on("gamma -92233720368547760.00, brightness +9223372036854775807, shadows -9223372036854775808"), OFF,
           on("On, -92233720368547760.0x"), OFF},
          std::nullopt}},

        // Dark Boost, zoom and crosshair: from the top level only, on only for the boolean true.
        {"Dark Boost on, the others not switched on by a number",
         R"({"darkBoost":{"enabled":true},"crosshair":{"enabled":1},"zoom":{"enabled":1,"level":150}})",
         CS2,
         {{NORMAL, OFF, OFF, on("On"), OFF, OFF}, std::nullopt},
         {{NORMAL, OFF, OFF, on("On"), OFF, OFF}, std::nullopt}},
        {"crosshair on; Dark Boost given as a number or inside a look",
         R"({"darkBoost":{"enabled":1},"crosshair":{"enabled":true},"defaultLook":{"darkBoost":{"enabled":true}}})",
         CS2,
         {{NORMAL, OFF, OFF, OFF, OFF, on("On")}, std::nullopt},
         {{NORMAL, OFF, OFF, OFF, OFF, on("On")}, std::nullopt}},
        {"zoom level that is not an integer", R"({"zoom":{"enabled":true,"level":1.5}})", CS2,
         zoom_only(on("On, 2.0x")), zoom_only(on("On, 2.0x"))},
        {"zoom without a level", R"({"zoom":{"enabled":true}})", CS2, zoom_only(on("On, 2.0x")),
         zoom_only(on("On, 2.0x"))},
        {"zoom level without enabled", R"({"zoom":{"level":150}})", CS2, zoom_only(OFF), zoom_only(OFF)},
        {"zoom 300", R"({"zoom":{"enabled":true,"level":300}})", CS2, zoom_only(on("On, 3.0x")),
         zoom_only(on("On, 3.0x"))},
        // 1.25 and 1.75 are exact, so they are true ties and go to the even digit; the double
        // nearest 1.35 lies just above it.
        {"zoom 125", R"({"zoom":{"enabled":true,"level":125}})", CS2, zoom_only(on("On, 1.2x")),
         zoom_only(on("On, 1.2x"))},
        {"zoom 175", R"({"zoom":{"enabled":true,"level":175}})", CS2, zoom_only(on("On, 1.8x")),
         zoom_only(on("On, 1.8x"))},
        {"zoom 135", R"({"zoom":{"enabled":true,"level":135}})", CS2, zoom_only(on("On, 1.4x")),
         zoom_only(on("On, 1.4x"))},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since all rows are checked by the same lines.
        SCOPED_TRACE(c.what);
        std::optional<CompanionSettings> settings = read_companion_settings(c.document);
        // Guards the dereferences below. Being fatal, it also ends the loop, so one rejected
        // document hides the rows after it.
        ASSERT_TRUE(settings.has_value());
        {
            // The braces end this trace before the next one begins; without them a failure for the
            // second game would carry both labels.
            SCOPED_TRACE("game with a record");
            expect_outcome(evaluate_features(*settings, c.exe_names), c.game);
        }
        {
            SCOPED_TRACE("game without a record");
            // The empty list can match no entry, so only the default look and the top-level
            // switches count.
            expect_outcome(evaluate_features(*settings, {}), c.no_record);
        }
    }
}

} // namespace
