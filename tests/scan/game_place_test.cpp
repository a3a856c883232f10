// Tests of a game's place kept in one text: what goes in comes out whole, for every kind.
#include "scan/game_place.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "scan/report_facts.hpp"
#include "support/fake_machine.hpp"

namespace {

TEST(GamePlace, RecordedFactsComeBackAsGiven) {
    struct Case {
        const char* what;
        std::optional<std::string> folder;
        std::vector<std::string> executables;
        std::optional<std::string> epic_namespace;
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {"a folder alone", "D:\\SteamLibrary\\steamapps\\common\\Apex Legends", {}, none},
        {"all three", "C:\\Epic\\Fortnite", {"FortniteGame/Binaries/Win64/FortniteLauncher.exe"}, "fn"},
        {"executables alone", none, {"a.exe", "b.exe", "c.exe"}, none},
        {"a store id alone", none, {}, "cbd5b3d310a54b12bf3fe8c41994174f"},
        // Lengths past one byte of their own, and texts holding a NUL or nothing.
        {"long texts",
         "D:\\" + std::string(300, 'x'),
         {std::string(128, 'e') + ".exe", std::string(20000, 'f')},
         std::string(127, 'n')},
        {"a NUL inside", none, {std::string("a\0b.exe", 7)}, std::string("x\0y", 3)},
        {"empty texts", "", {"", ""}, ""},
    };
    FakeMachine machine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GamePlace place = GamePlace::recorded(c.folder, c.executables, c.epic_namespace);
        EXPECT_EQ(place.kind(), PlaceKind::Recorded);
        const ReportFacts expected{c.folder, c.executables, c.epic_namespace};
        EXPECT_EQ(recorded_facts(place), expected);
        // Recorded facts cost no call.
        EXPECT_EQ(report_facts(machine.platform, place), expected);
    }
    EXPECT_EQ(machine.registry.opens, 0);
    EXPECT_TRUE(machine.files.reads.empty() && machine.files.listings.empty() && machine.files.kind_checks.empty());

    // Nothing recorded is no place at all.
    EXPECT_EQ(GamePlace::recorded(none, {}, none).kind(), PlaceKind::None);
    EXPECT_EQ(GamePlace{}.kind(), PlaceKind::None);
    EXPECT_EQ(recorded_facts(GamePlace{}), ReportFacts{});
}

TEST(GamePlace, LengthsAroundOneByteOfTheirOwn) {
    // A length below 128 takes one byte, 128 and more two or more: each field on either side of
    // that, in each place a field can be, and the subkeys of the registry kinds.
    for (const std::size_t length : {std::size_t{127}, std::size_t{128}, std::size_t{300}}) {
        SCOPED_TRACE(length);
        const std::string text(length, 'x');
        const std::string other = std::string(length - 1, 'y') + "\x80";
        struct Case {
            const char* what;
            std::optional<std::string> folder;
            std::vector<std::string> executables;
            std::optional<std::string> epic_namespace;
        };
        const Case cases[] = {
            {"the folder", text, {"a.exe"}, "n"},
            {"the store id", "C:\\x", {"a.exe"}, text},
            {"an executable", "C:\\x", {"a.exe", text, "b.exe"}, "n"},
            {"every field", text, {other, text}, other},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const GamePlace place = GamePlace::recorded(c.folder, c.executables, c.epic_namespace);
            EXPECT_EQ(recorded_facts(place), (ReportFacts{c.folder, c.executables, c.epic_namespace}));
        }
        EXPECT_EQ(GamePlace::gog_key(text).subkey(), text);
        const GamePlace program = GamePlace::uninstall_key(2, text);
        EXPECT_EQ(program.uninstall_root_index(), 2);
        EXPECT_EQ(program.subkey(), text);
    }
}

TEST(GamePlace, RegistryKeysKeepTheirRootAndSubkey) {
    const GamePlace gog = GamePlace::gog_key("1207664643");
    EXPECT_EQ(gog.kind(), PlaceKind::GogKey);
    EXPECT_EQ(gog.subkey(), "1207664643");
    EXPECT_EQ(recorded_facts(gog), ReportFacts{});
    for (const std::uint8_t root : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {
        const GamePlace program = GamePlace::uninstall_key(root, "{8D5A1C36-5D0C-4B55-9E61-0B4C5A6B1B0E}");
        EXPECT_EQ(program.kind(), PlaceKind::UninstallKey);
        EXPECT_EQ(program.uninstall_root_index(), root);
        EXPECT_EQ(program.subkey(), "{8D5A1C36-5D0C-4B55-9E61-0B4C5A6B1B0E}");
        EXPECT_FALSE(program.folder().has_value());
    }
    // A subkey name outside ASCII, as the registry layer gives it.
    EXPECT_EQ(GamePlace::uninstall_key(2, "原神").subkey(), "原神");
}

} // namespace
