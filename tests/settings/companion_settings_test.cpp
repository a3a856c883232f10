// Tests of finding and loading the companion program's settings file.
#include "settings/companion_settings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/fakes.hpp"

namespace {

const std::string ROAMING = "C:\\Users\\p\\AppData\\Roaming";
const std::string SETTINGS_FILE = ROAMING + "\\Duskmere Saturation\\config.json";

struct Machine {
    FakeFiles files;
    EmptyRegistry registry;
    FakeEnvironment environment;
    ScriptInput input;
    FailingOutput output;
    Platform platform{files, registry, environment, input, output};
};

TEST(CompanionSettingsPath, JoinsAppDataWithTheSettingsFolder) {
    struct Case {
        std::optional<std::string> app_data;
        std::string path;
    };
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
        Machine machine;
        if (c.app_data) machine.environment.values["APPDATA"] = *c.app_data;
        EXPECT_EQ(companion_settings_path(machine.platform), c.path);
        EXPECT_FALSE(load_companion_settings(machine.platform).has_value());
        EXPECT_EQ(machine.files.reads, std::vector<std::string>{c.path});
    }
}

TEST(CompanionSettingsLoad, IsPresentOnlyForOneStrictJsonDocument) {
    struct Case {
        std::string content;
        std::optional<JsonValue::value_t> kind; // none: the settings are absent
    };
    using Kind = JsonValue::value_t;
    const Case cases[] = {
        {R"({"enabled":true})", Kind::object},
        {"{}", Kind::object},
        {"{}\n", Kind::object},
        {"{}\r\n", Kind::object},
        {"\t {\"a\":[1, 2]}\r\n \n", Kind::object},
        {"null", Kind::null},
        {"[]", Kind::array},
        {"5", Kind::number_unsigned},
        {"\"text\"", Kind::string},
        {"", std::nullopt},
        {" \r\n\t", std::nullopt},
        {"\xEF\xBB\xBF{}", std::nullopt},
        {"// settings\n{}", std::nullopt},
        {"{} // settings", std::nullopt},
        {"/* settings */ {}", std::nullopt},
        {R"({"enabled":true,})", std::nullopt},
        {"[1,]", std::nullopt},
        {"{'enabled':true}", std::nullopt},
        {R"({"zoom":NaN})", std::nullopt},
        {"{}x", std::nullopt},
        {"{}}", std::nullopt},
        {"{} {}", std::nullopt},
        {"{\"name\":\"\xC3\"}", std::nullopt},
        {"{\"name\":\"caf\xC3\xA9\"}", Kind::object},
        {"{\"name\":\"\xED\xA0\x80\"}", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.content));
        Machine machine;
        machine.environment.values["APPDATA"] = ROAMING;
        machine.files.add_file(SETTINGS_FILE, c.content);
        std::optional<CompanionSettings> settings = load_companion_settings(machine.platform);
        ASSERT_EQ(settings.has_value(), c.kind.has_value());
        if (settings) {
            EXPECT_EQ(settings->type(), *c.kind);
        }
    }
}

TEST(CompanionSettingsLoad, IsAbsentWhenTheFileCannotBeRead) {
    {
        SCOPED_TRACE("nothing there");
        Machine machine;
        machine.environment.values["APPDATA"] = ROAMING;
        EXPECT_FALSE(load_companion_settings(machine.platform).has_value());
    }
    {
        SCOPED_TRACE("a folder in its place");
        Machine machine;
        machine.environment.values["APPDATA"] = ROAMING;
        machine.files.add_folder(SETTINGS_FILE);
        EXPECT_FALSE(load_companion_settings(machine.platform).has_value());
    }
    {
        SCOPED_TRACE("unreadable");
        Machine machine;
        machine.environment.values["APPDATA"] = ROAMING;
        machine.files.add_file(SETTINGS_FILE, "{}");
        machine.files.make_unreadable(SETTINGS_FILE);
        EXPECT_FALSE(load_companion_settings(machine.platform).has_value());
    }
}

TEST(CompanionSettingsLoad, ReadsTheRelativePathWithoutAppData) {
    Machine machine;
    machine.files.add_file("Duskmere Saturation\\config.json", R"({"enabled":false})");
    std::optional<CompanionSettings> settings = load_companion_settings(machine.platform);
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(is_false(member(*settings, "enabled")));
}

} // namespace
