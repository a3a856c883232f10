// Tests of the Epic Games source: which files count as manifests and which manifests are games.
#include "scan/epic.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/fake_machine.hpp"

namespace {

const std::string MANIFESTS = "D:\\Data\\Epic\\EpicGamesLauncher\\Data\\Manifests";

std::string manifest(const std::string& name) {
    return R"({"AppCategories": ["public", "games", "applications"], "bIsIncompleteInstall": false, "DisplayName": ")" +
           name + R"("})";
}

std::vector<InstalledGame> scan(const FakeMachine& machine) {
    std::vector<InstalledGame> found;
    add_epic_games(machine.platform, found);
    return found;
}

std::vector<std::string> names_of(const std::vector<InstalledGame>& games) {
    std::vector<std::string> names;
    for (const InstalledGame& game : games) names.push_back(game.name);
    return names;
}

TEST(EpicGames, ReadsOnlyItemFilesInListingOrder) {
    FakeMachine machine{{"ProgramData", "D:\\Data"}};
    machine.files.add_file(MANIFESTS + "\\first.item", manifest("First"));
    machine.files.add_file(MANIFESTS + "\\Second.ITEM", manifest("Second"));
    machine.files.add_file(MANIFESTS + "\\third.iTeM", manifest("Third"));
    // Two dots: the last one still starts an extension.
    machine.files.add_file(MANIFESTS + "\\..item", manifest("Fourth"));
    // None of these has the extension "item".
    for (const char* other : {".item", "x.items", "x.item.bak", "item", "x.", "xitem", "x.tem"}) {
        machine.files.add_file(MANIFESTS + "\\" + other, manifest(other));
    }

    std::vector<InstalledGame> found = scan(machine);

    EXPECT_EQ(names_of(found), (std::vector<std::string>{"First", "Second", "Third", "Fourth"}));
    for (const InstalledGame& game : found) {
        EXPECT_EQ(game.source, "Epic Games");
        EXPECT_FALSE(game.steam_app_id.has_value());
    }
    EXPECT_EQ(machine.files.reads, (std::vector<std::string>{MANIFESTS + "\\first.item", MANIFESTS + "\\Second.ITEM",
                                                             MANIFESTS + "\\third.iTeM", MANIFESTS + "\\..item"}));
}

TEST(EpicGames, UnreadableOrBrokenManifestSkipsOnlyThatFile) {
    FakeMachine machine{{"ProgramData", "D:\\Data"}};
    machine.files.add_file(MANIFESTS + "\\a.item", manifest("A"));
    machine.files.add_file(MANIFESTS + "\\locked.item", manifest("Locked"));
    machine.files.make_unreadable(MANIFESTS + "\\locked.item");
    machine.files.add_folder(MANIFESTS + "\\folder.item");
    machine.files.add_file(MANIFESTS + "\\broken.item", "{\"AppCategories\": [\"games\"], ");
    machine.files.add_file(MANIFESTS + "\\z.item", manifest("Z"));

    EXPECT_EQ(names_of(scan(machine)), (std::vector<std::string>{"A", "Z"}));
}

TEST(EpicGames, FolderUnderProgramDataOrItsDefault) {
    {
        FakeMachine machine{{"ProgramData", "D:\\Data"}};
        machine.environment.values.clear();
        machine.files.add_file("C:\\ProgramData\\Epic\\EpicGamesLauncher\\Data\\Manifests\\g.item", manifest("G"));
        machine.files.add_file(MANIFESTS + "\\h.item", manifest("H"));
        EXPECT_EQ(names_of(scan(machine)), std::vector<std::string>{"G"});
    }
    {
        FakeMachine machine{{"ProgramData", "D:\\Data"}};
        machine.environment.values["ProgramData"] = "D:\\Data\\";
        machine.files.add_file(MANIFESTS + "\\h.item", manifest("H"));
        EXPECT_EQ(names_of(scan(machine)), std::vector<std::string>{"H"});
        EXPECT_EQ(machine.files.reads, std::vector<std::string>{MANIFESTS + "\\h.item"});
    }
    {
        FakeMachine machine{{"ProgramData", "D:\\Data"}}; // no manifest folder at all
        EXPECT_TRUE(scan(machine).empty());
    }
}

TEST(EpicGames, ManifestAcceptance) {
    struct Case {
        const char* text;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        // Categories: "games" exactly, no "addons", nothing holding "plugin".
        {R"({"AppCategories": ["games"], "DisplayName": "G"})", "G"},
        {R"({"AppCategories": [1, null, {"x": "addons"}, ["plugin"], "games"], "DisplayName": "G"})", "G"},
        {R"({"AppCategories": ["games", "addon", "Plugin", "Addons"], "DisplayName": "G"})", "G"},
        {R"({"AppCategories": ["games", "addons"], "DisplayName": "G"})", std::nullopt},
        {R"({"AppCategories": ["plugins", "games"], "DisplayName": "G"})", std::nullopt},
        {R"({"AppCategories": ["games", "engine-plugin"], "DisplayName": "G"})", std::nullopt},
        {R"({"AppCategories": ["Games"], "DisplayName": "G"})", std::nullopt},
        {R"({"AppCategories": ["games "], "DisplayName": "G"})", std::nullopt},
        {R"({"AppCategories": [], "DisplayName": "G"})", std::nullopt},
        {R"({"AppCategories": "games", "DisplayName": "G"})", std::nullopt},
        {R"({"AppCategories": {"0": "games"}, "DisplayName": "G"})", std::nullopt},
        {R"({"appcategories": ["games"], "DisplayName": "G"})", std::nullopt},
        {R"({"DisplayName": "G"})", std::nullopt},
        // Only the boolean true marks an incomplete install.
        {R"({"AppCategories": ["games"], "bIsIncompleteInstall": true, "DisplayName": "G"})", std::nullopt},
        {R"({"AppCategories": ["games"], "bIsIncompleteInstall": false, "DisplayName": "G"})", "G"},
        {R"({"AppCategories": ["games"], "bIsIncompleteInstall": "true", "DisplayName": "G"})", "G"},
        {R"({"AppCategories": ["games"], "bIsIncompleteInstall": 1, "DisplayName": "G"})", "G"},
        {R"({"AppCategories": ["games"], "bIsIncompleteInstall": null, "DisplayName": "G"})", "G"},
        // The display name: a string, kept exactly.
        {R"({"AppCategories": ["games"]})", std::nullopt},
        {R"({"AppCategories": ["games"], "DisplayName": 7})", std::nullopt},
        {R"({"AppCategories": ["games"], "DisplayName": null})", std::nullopt},
        {R"({"AppCategories": ["games"], "displayname": "G"})", std::nullopt},
        {R"({"AppCategories": ["games"], "DisplayName": ""})", ""},
        {R"({"AppCategories": ["games"], "DisplayName": "  \u00dcber Spiel: \"2\" "})", "  \xc3\x9c"
                                                                                        "ber Spiel: \"2\" "},
        // One JSON object and nothing but white space around it.
        {" \r\n\t{\"AppCategories\": [\"games\"], \"DisplayName\": \"G\"} \n", "G"},
        {R"({"AppCategories": ["games"], "DisplayName": "G"} x)", std::nullopt},
        {R"({"AppCategories": ["games"], "DisplayName": "G"}{})", std::nullopt},
        {R"(["games"])", std::nullopt},
        {"", std::nullopt},
        {"{\"AppCategories\": [\"games\"], \"DisplayName\": \"\xff\"}", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<InstalledGame> game = read_epic_manifest(c.text);
        ASSERT_EQ(game.has_value(), c.name.has_value());
        if (!game) continue;
        EXPECT_EQ(game->name, *c.name);
        EXPECT_EQ(game->source, "Epic Games");
        EXPECT_FALSE(game->steam_app_id.has_value());
    }
}

} // namespace
