// Tests of finding and loading the companion program's settings file.
#include "settings/companion_settings.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/fake_machine.hpp"

namespace {

// Checks how the settings file is located, loaded and read, from the APPDATA value down to single
// fields. companion_settings_path turns that value into a path, load_companion_settings reads the
// file there, and read_companion_settings parses a text into CompanionSettings; the last two give
// an empty optional on failure. The path and loading tests work on a FakeMachine made anew for
// each case, so nothing carries over, while the reading tests pass the text directly. The printing
// functions in the middle serve only failure messages.
const std::string ROAMING = "C:\\Users\\p\\AppData\\Roaming";
// Used both as the path expected for ROAMING and as the place where the loading tests store their
// file, so it must equal the joined path.
const std::string SETTINGS_FILE = ROAMING + "\\Duskmere Saturation\\config.json";

TEST(CompanionSettingsPath, JoinsAppDataWithTheSettingsFolder) {
    struct Case {
        // Not set and set to empty are separate inputs with the same result: a path relative to
        // the current folder.
        std::optional<std::string> app_data;
        std::string path;
    };
    // A backslash is added unless the value is empty, already ends in either slash, or is a bare
    // drive. "C:" gets none because "C:Duskmere Saturation" is relative to that drive's current
    // folder, while a backslash would make it start at the root.
    const Case cases[] = {
        {std::nullopt, "Duskmere Saturation\\config.json"},
        {"", "Duskmere Saturation\\config.json"},
        {"C:", "C:Duskmere Saturation\\config.json"},
        {"d:", "d:Duskmere Saturation\\config.json"},
        {"C:\\", "C:\\Duskmere Saturation\\config.json"},
        {ROAMING, SETTINGS_FILE},
        {"D:/Roaming/", "D:/Roaming/Duskmere Saturation\\config.json"},
        // Only a letter and its colon make a bare drive.
        {"C:x", "C:x\\Duskmere Saturation\\config.json"},
        {"1:", "1:\\Duskmere Saturation\\config.json"},
        // Taken exactly as given: no trimming.
        {" C:\\R ", " C:\\R \\Duskmere Saturation\\config.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app_data.value_or("(not set)"));
        FakeMachine machine;
        // Skipped for an empty optional, so that the variable is missing and not just blank.
        if (c.app_data) machine.environment.values["APPDATA"] = *c.app_data;
        EXPECT_EQ(companion_settings_path(machine.platform), c.path);
        // No file was added, so the load must fail. The call also produces the read that the next
        // check looks at.
        EXPECT_FALSE(load_companion_settings(machine.platform).has_value());
        // Exactly one read, at the computed path: working out the path reads no file, and a failed
        // load tries no other place.
        EXPECT_EQ(machine.files.reads, std::vector<std::string>{c.path});
    }
}

TEST(CompanionSettingsLoad, IsPresentOnlyForOneStrictJsonDocument) {
    struct Case {
        std::string content;
        bool present;
    };
    // Broken text encoding is rejected as well as broken syntax. The byte C3 opens a two-byte
    // character, so C3 before the quote is cut short while C3 A9 is a whole "é"; ED A0 80 would
    // encode a surrogate, which UTF-8 forbids. The byte order mark EF BB BF is not JSON
    // whitespace, so a file that starts with it counts as absent.
    const Case cases[] = {
        {R"({"enabled":true})", true},
        {"{}", true},
        {"{}\n", true},
        {"{}\r\n", true},
        {"\t {\"a\":[1, 2]}\r\n \n", true},
        // A value of another kind is a document too (see SettingsOfADocumentThatIsNoObject).
        {"null", true},
        {"[]", true},
        {"5", true},
        {"\"text\"", true},
        {"", false},
        {" \r\n\t", false},
        {"\xEF\xBB\xBF{}", false},
        {"// settings\n{}", false},
        {"{} // settings", false},
        {"/* settings */ {}", false},
        {R"({"enabled":true,})", false},
        {"[1,]", false},
        {"{'enabled':true}", false},
        {R"({"zoom":NaN})", false},
        {"{}x", false},
        {"{}}", false},
        {"{} {}", false},
        {"{\"name\":\"\xC3\"}", false},
        {"{\"name\":\"caf\xC3\xA9\"}", true},
        {"{\"name\":\"\xED\xA0\x80\"}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.content));
        FakeMachine machine;
        machine.environment.values["APPDATA"] = ROAMING;
        machine.files.add_file(SETTINGS_FILE, c.content);
        EXPECT_EQ(load_companion_settings(machine.platform).has_value(), c.present);
        // Both ways in must agree, so loading may not strip or repair anything before the text is
        // parsed.
        EXPECT_EQ(read_companion_settings(c.content).has_value(), c.present);
    }
}

// Each cause gives the same empty optional, so a caller cannot tell a missing file from one that
// is blocked.
TEST(CompanionSettingsLoad, IsAbsentWhenTheFileCannotBeRead) {
    {
        SCOPED_TRACE("nothing there");
        FakeMachine machine;
        machine.environment.values["APPDATA"] = ROAMING;
        EXPECT_FALSE(load_companion_settings(machine.platform).has_value());
    }
    {
        SCOPED_TRACE("a folder in its place");
        FakeMachine machine;
        machine.environment.values["APPDATA"] = ROAMING;
        machine.files.add_folder(SETTINGS_FILE);
        EXPECT_FALSE(load_companion_settings(machine.platform).has_value());
    }
    {
        SCOPED_TRACE("unreadable");
        FakeMachine machine;
        machine.environment.values["APPDATA"] = ROAMING;
        // Valid content, so the empty result can only come from the failed read.
        machine.files.add_file(SETTINGS_FILE, "{}");
        machine.files.make_unreadable(SETTINGS_FILE);
        EXPECT_FALSE(load_companion_settings(machine.platform).has_value());
    }
}

TEST(CompanionSettingsLoad, ReadsTheRelativePathWithoutAppData) {
    FakeMachine machine;
    machine.files.add_file("Duskmere Saturation\\config.json", R"({"enabled":false})");
    std::optional<CompanionSettings> settings = load_companion_settings(machine.platform);
    ASSERT_TRUE(settings.has_value());
    // The default is true, so false here shows that the content was read.
    EXPECT_FALSE(settings->enabled);
}

// Writes a dash for a missing number, which keeps it apart from a 0 that was given.
void print_value(const std::optional<std::int64_t>& value, std::ostream* os) {
    if (value) {
        *os << *value;
    } else {
        *os << "-";
    }
}

// Prints the values without names, so only their position tells them apart: a look with vibrance
// 40, brightness -5, blacks 3, highlights 7 and whites 12 comes out as "- 40 - -5 - 3 7 12".
void print_look(const Look& look, std::ostream* os) {
    // A field added to Look belongs in this list too; otherwise two looks that differ only there
    // print alike.
    for (const std::optional<std::int64_t>* value : {&look.saturation, &look.vibrance, &look.gamma, &look.brightness,
                                                     &look.shadows, &look.blacks, &look.highlights, &look.whites}) {
        print_value(*value, os);
        *os << " ";
    }
}

} // namespace

// Shown by GoogleTest when two settings differ.
void PrintTo(const CompanionSettings& settings, std::ostream* os) {
    *os << "{enabled " << settings.enabled << ", auto_switch " << settings.auto_switch << ", games [";
    // PrintTo stands outside the unnamed namespace so that GoogleTest can find it by
    // argument-dependent lookup on CompanionSettings.
    for (const GameLook& game : settings.games) {
        *os << "{" << game.exe << ", " << game.name.value_or("-") << ", ";
        print_look(game.look, os);
        *os << "} ";
    }
    *os << "], default look ";
    print_look(settings.default_look, os);
    *os << ", dark boost " << settings.dark_boost << ", zoom " << settings.zoom << " ";
    print_value(settings.zoom_level, os);
    *os << ", crosshair " << settings.crosshair << "}";
}

namespace {

// What each value of the settings is read as: the booleans only as booleans, the numbers
// only as integers, the entries of "games" only with a text "exe", which is lower-cased.
TEST(CompanionSettingsRead, TakesEachValueFromItsPlace) {
    struct Case {
        const char* what;
        std::string document;
        CompanionSettings expected;
    };
    // Each field differs from its default, so one that is not read shows up as a difference. The
    // first game's look and the default look share no field and together cover all eight.
    CompanionSettings everything;
    everything.enabled = false;
    everything.auto_switch = false;
    everything.games = {{"cs2.exe", "Ranked", Look{.saturation = 130, .gamma = 110, .shadows = 15}},
                        {"rainbowsix.exe", std::nullopt, Look{}}};
    // Designated initialisers must follow the order in which Look declares its fields.
    everything.default_look = Look{.vibrance = 40, .brightness = -5, .blacks = 3, .highlights = 7, .whites = 12};
    everything.dark_boost = true;
    everything.zoom = true;
    everything.zoom_level = 150;
    everything.crosshair = true;

    // Four of the eleven elements survive, in document order; the other seven are not objects or
    // have no text exe.
    CompanionSettings entries;
    // Lower-casing reaches past ASCII: É (C3 89) becomes é (C3 A9) in the exe, while the name
    // keeps its capital. The look stays empty because 100.0 is not taken as an integer.
    entries.games = {{"\xc3\xa9lite.exe", "\xc3\x89lite", Look{}},
                     {"a.exe", std::nullopt, Look{}},
                     {"", std::nullopt, Look{.whites = -1}},
                     {"cs2.exe", "Later", Look{.saturation = 90}}};

    CompanionSettings wrong_types;
    // The one value that counts: the lowest 64-bit integer fits, but 9223372036854775808 is one
    // too large, and 1e2 is not taken as an integer although it equals 100.
    wrong_types.default_look = Look{.saturation = INT64_MIN};

    const Case cases[] = {
        {"every value given",
         R"({"enabled":false,"autoSwitch":false,
             "games":[{"exe":"CS2.EXE","name":"Ranked","look":{"saturation":130,"gamma":110,"shadows":15}},
                      {"exe":"RainbowSix.exe"}],
             "defaultLook":{"vibrance":40,"brightness":-5,"blacks":3,"highlights":7,"whites":12},
             "darkBoost":{"enabled":true},"zoom":{"enabled":true,"level":150},"crosshair":{"enabled":true}})",
         everything},
        {"entries of games",
         R"({"games":[5,"cs2.exe",null,[],{"name":"No exe"},{"exe":7},{"exe":["a.exe"]},
                      {"exe":"\u00c9LITE.EXE","name":"\u00c9lite","look":{"saturation":100.0}},
                      {"exe":"a.exe","name":5,"look":5},
                      {"exe":"","look":{"whites":-1,"blacks":1.5,"highlights":"7"}},
                      {"exe":"cs2.exe","name":"Later","look":{"saturation":90}}]})",
         entries},
        {"values of the wrong type",
         R"({"enabled":"false","autoSwitch":0,"games":{"exe":"cs2.exe"},
             "defaultLook":{"saturation":-9223372036854775808,"vibrance":9223372036854775808,"gamma":1e2,
                            "darkBoost":{"enabled":true}},
             "darkBoost":{"enabled":1},"zoom":{"enabled":"true","level":1.5},"crosshair":[true]})",
         wrong_types},
        {"a zoom level without the switch", R"({"zoom":{"level":300}})",
         [] {
             CompanionSettings level_only;
             // The level is kept although zoom stays false; reading does not tie the two together.
             level_only.zoom_level = 300;
             return level_only;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<CompanionSettings> settings = read_companion_settings(c.document);
        ASSERT_TRUE(settings.has_value());
        // Compares whole objects, so a field that was set by mistake fails too.
        EXPECT_EQ(*settings, c.expected);
    }
}

// A document that is not an object holds no values: every one is at its default.
TEST(CompanionSettingsRead, SettingsOfADocumentThatIsNoObject) {
    const CompanionSettings defaults;
    // The defaults are spelled out because the loop below compares against the same default object
    // and would accept any values in it.
    EXPECT_TRUE(defaults.enabled);
    EXPECT_TRUE(defaults.auto_switch);
    // For zoom_level this tests presence, not the number: a default of 0 would fail here.
    EXPECT_FALSE(defaults.dark_boost || defaults.zoom || defaults.crosshair || defaults.zoom_level);
    EXPECT_TRUE(defaults.games.empty());
    EXPECT_TRUE(defaults.default_look == Look{});
    // The object inside the array is not searched, and a bare false is not taken for "enabled";
    // either would otherwise turn enabled off.
    for (const char* document : {"{}", "null", "[]", "[{\"enabled\":false}]", "5", "\"text\"", "false"}) {
        SCOPED_TRACE(document);
        std::optional<CompanionSettings> settings = read_companion_settings(document);
        ASSERT_TRUE(settings.has_value());
        EXPECT_EQ(*settings, defaults);
    }
}

} // namespace
