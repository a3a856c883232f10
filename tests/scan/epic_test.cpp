// Tests of the Epic Games source: which files count as manifests and which manifests are games.
#include "scan/epic.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/fake_machine.hpp"

namespace {

// Checks how installed Epic Games titles are found from JSON manifests, at two levels. The scan
// tests lay files out on a fake machine, run add_epic_games over it through scan(), and compare
// the names in the order found; two of them also compare the list of files read. The table tests
// skip the file system and hand manifest text straight to read_epic_manifest, one for whether the
// text is a game, the other for the folder, executable and store id kept with it. Files under this
// constant are found when the machine's ProgramData is D:\Data.
const std::string MANIFESTS = "D:\\Data\\Epic\\EpicGamesLauncher\\Data\\Manifests";

// The smallest manifest that passes as a complete game. The name is spliced into the JSON without
// escaping, so it must hold no quote or backslash; a name with either would make the text a
// different or broken manifest.
std::string manifest(const std::string& name) {
    return R"({"AppCategories": ["public", "games", "applications"], "bIsIncompleteInstall": false, "DisplayName": ")" +
           name + R"("})";
}

// The reads made here show up afterwards in machine.files.reads, so a test has to call this before
// it looks at that list.
std::vector<InstalledGame> scan(const FakeMachine& machine) { return games_found_by(add_epic_games, machine); }

// Keeps the order and any duplicates, so comparing the result with a list also checks the order of
// the finds and that no game was added twice.
std::vector<std::string> names_of(const std::vector<InstalledGame>& games) {
    std::vector<std::string> names;
    for (const InstalledGame& game : games) names.push_back(game.name);
    return names;
}

// The extension is what follows the last dot, compared without regard to case, and a dot that is
// the first character starts none. So "..item" counts, its last dot being the second character,
// while ".item" does not.
TEST(EpicGames, ReadsOnlyItemFilesInListingOrder) {
    FakeMachine machine{{"ProgramData", "D:\\Data"}};
    machine.files.add_file(MANIFESTS + "\\first.item", manifest("First"));
    machine.files.add_file(MANIFESTS + "\\Second.ITEM", manifest("Second"));
    machine.files.add_file(MANIFESTS + "\\third.iTeM", manifest("Third"));
    // Two dots: the last one still starts an extension.
    machine.files.add_file(MANIFESTS + "\\..item", manifest("Fourth"));
    // None of these has the extension "item".
    for (const char* other : {".item", "x.items", "x.item.bak", "item", "x.", "xitem", "x.tem"}) {
        // Each of these holds a valid game manifest named after its own file. Only the file name
        // can keep it out, and if one got in, the failure would show which.
        machine.files.add_file(MANIFESTS + "\\" + other, manifest(other));
    }

    std::vector<InstalledGame> found = scan(machine);

    // The order is the one in which the files were added. Sorting by file name would put "..item",
    // and so "Fourth", first.
    EXPECT_EQ(names_of(found), (std::vector<std::string>{"First", "Second", "Third", "Fourth"}));
    for (const InstalledGame& game : found) {
        EXPECT_EQ(game.source, "Epic Games");
        EXPECT_FALSE(game.steam_app_id.has_value());
    }
    // The names alone would not show a file that was opened and then dropped. This list proves
    // that files with another extension are not even read, and that each manifest is read once.
    EXPECT_EQ(machine.files.reads, (std::vector<std::string>{MANIFESTS + "\\first.item", MANIFESTS + "\\Second.ITEM",
                                                             MANIFESTS + "\\third.iTeM", MANIFESTS + "\\..item"}));
}

// Three kinds of failure stand between two good manifests: a file that can't be read, a folder
// with a matching name, and JSON that is cut off. Finding "Z" after them shows that the scan goes
// on instead of stopping at the first failure.
TEST(EpicGames, UnreadableOrBrokenManifestSkipsOnlyThatFile) {
    FakeMachine machine{{"ProgramData", "D:\\Data"}};
    machine.files.add_file(MANIFESTS + "\\a.item", manifest("A"));
    machine.files.add_file(MANIFESTS + "\\locked.item", manifest("Locked"));
    // The file holds a valid manifest, so it is the failed read, not its content, that keeps
    // "Locked" out of the result.
    machine.files.make_unreadable(MANIFESTS + "\\locked.item");
    machine.files.add_folder(MANIFESTS + "\\folder.item");
    machine.files.add_file(MANIFESTS + "\\broken.item", "{\"AppCategories\": [\"games\"], ");
    machine.files.add_file(MANIFESTS + "\\z.item", manifest("Z"));

    EXPECT_EQ(names_of(scan(machine)), (std::vector<std::string>{"A", "Z"}));
}

TEST(EpicGames, FolderUnderProgramDataOrItsDefault) {
    {
        FakeMachine machine{{"ProgramData", "D:\\Data"}};
        // With ProgramData unset, the folder falls back to C:\ProgramData. The manifest "H" under
        // D:\Data is there to show that the old value is no longer used.
        machine.environment.values.clear();
        machine.files.add_file("C:\\ProgramData\\Epic\\EpicGamesLauncher\\Data\\Manifests\\g.item", manifest("G"));
        machine.files.add_file(MANIFESTS + "\\h.item", manifest("H"));
        EXPECT_EQ(names_of(scan(machine)), std::vector<std::string>{"G"});
    }
    {
        FakeMachine machine{{"ProgramData", "D:\\Data"}};
        // A trailing backslash in the variable must not be doubled when the path is joined. The
        // check on the reads below compares the exact path, so D:\Data\\Epic would fail it.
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
        // No value means the manifest is rejected. An empty string is something else: the manifest
        // is accepted and the game's name is empty.
        std::optional<std::string> name;
    };
    // Only strings directly in the category array count, compared with their case. "addon",
    // "Addons" and "Plugin" therefore do no harm, and neither does "addons" inside a nested
    // object, but "engine-plugin" rejects the manifest because it contains "plugin".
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
        // An assertion rather than an expectation, because the lines below read both values. On a
        // mismatch the whole test ends here, so later cases are not tried.
        ASSERT_EQ(game.has_value(), c.name.has_value());
        if (!game) continue;
        EXPECT_EQ(game->name, *c.name);
        EXPECT_EQ(game->source, "Epic Games");
        EXPECT_FALSE(game->steam_app_id.has_value());
    }
}

// Fortnite's manifest as the launcher writes it (shortened), with the three members that say
// where the game is and which it is given by `members`.
std::string fortnite_item(const std::string& members) {
    // The members go straight after the last value, so text that isn't empty must start with a
    // comma. The fixed part holds near misses on purpose: ManifestLocation must not be taken for
    // the install folder, nor MainGameCatalogNamespace for the store id, which the case with no
    // members proves. Backslashes are escaped twice here, once for C++ and once for JSON, while
    // raw strings passed as members need only the JSON escape.
    return "{\n\t\"FormatVersion\": 0,\n\t\"bIsIncompleteInstall\": false,\n\t\"LaunchCommand\": \"\",\n"
           "\t\"ManifestLocation\": \"C:\\\\Program Files\\\\Epic Games\\\\Fortnite/.egstore\",\n"
           "\t\"AppCategories\": [\"public\", \"games\", \"applications\"],\n\t\"DisplayName\": \"Fortnite\",\n"
           "\t\"InstallSize\": 29845378251,\n\t\"CatalogItemId\": \"4fe75bbc5a674f4f9b356b5c90567da5\",\n"
           "\t\"AppName\": \"Fortnite\",\n\t\"MainGameCatalogNamespace\": \"fn\"" +
           members + "\n}\n";
}

TEST(EpicGames, FolderExecutableAndStoreId) {
    struct Case {
        const char* what;
        std::string members;
        std::optional<std::string> folder;
        std::vector<std::string> executables;
        // Unlike the executable, an empty store id is kept as an empty string; no value means that
        // the member is missing or isn't a string.
        std::optional<std::string> store_id;
    };
    const std::vector<std::string> none;
    // Expected back with its forward slashes. Executables are kept as written, whereas the folder
    // is normalised: "E:/Epic Games\rocketleague/" becomes "E:\Epic Games\rocketleague".
    const std::string launcher = "FortniteGame/Binaries/Win64/FortniteLauncher.exe";
    const Case cases[] = {
        {"as the launcher writes them",
         R"(, "InstallLocation": "C:\\Program Files\\Epic Games\\Fortnite", "LaunchExecutable": ")" + launcher +
             R"(", "CatalogNamespace": "fn")",
         "C:\\Program Files\\Epic Games\\Fortnite",
         {launcher},
         "fn"},
        {"another drive, backslashes in the executable, a hexadecimal store id",
         R"(, "InstallLocation": "D:\\Epic Games\\FallGuys", "LaunchExecutable": "FallGuys_client_game.exe",)"
         R"( "CatalogNamespace": "50118b7f954e450f8823df1614b24e80")",
         "D:\\Epic Games\\FallGuys",
         {"FallGuys_client_game.exe"},
         "50118b7f954e450f8823df1614b24e80"},
        {"mixed separators and a trailing one",
         R"(, "InstallLocation": "E:/Epic Games\\rocketleague/", "LaunchExecutable": "Binaries\\Win64\\RocketLeague.exe")",
         "E:\\Epic Games\\rocketleague",
         {"Binaries\\Win64\\RocketLeague.exe"},
         std::nullopt},
        // What the folder rule leaves out leaves the executable and the store id.
        {"empty folder",
         R"(, "InstallLocation": "", "LaunchExecutable": ")" + launcher + R"(", "CatalogNamespace": "fn")",
         std::nullopt,
         {launcher},
         "fn"},
        {"relative folder from another installer",
         R"(, "InstallLocation": "Games/Fortnite", "LaunchExecutable": ")" + launcher + R"(")",
         std::nullopt,
         {launcher},
         std::nullopt},
        {"folder on a share", R"(, "InstallLocation": "\\\\nas\\games\\Fortnite")", std::nullopt, none, std::nullopt},
        // Missing, empty or not strings.
        {"none of them", "", std::nullopt, none, std::nullopt},
        {"empty executable and store id", R"(, "LaunchExecutable": "", "CatalogNamespace": "")", std::nullopt, none,
         ""},
        {"executable that names a folder", R"(, "LaunchExecutable": "FortniteGame/Binaries/Win64/")", std::nullopt,
         none, std::nullopt},
        {"numbers and null", R"(, "InstallLocation": 7, "LaunchExecutable": null, "CatalogNamespace": 1)", std::nullopt,
         none, std::nullopt},
        {"arrays", R"(, "InstallLocation": ["C:\\Games"], "LaunchExecutable": ["a.exe"])", std::nullopt, none,
         std::nullopt},
        {"names in another case",
         R"(, "installLocation": "C:\\Games", "launchExecutable": "a.exe", "catalogNamespace": "fn")", std::nullopt,
         none, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<InstalledGame> game = read_epic_manifest(fortnite_item(c.members));
        // A bad folder, executable or store id costs only that fact; the manifest is still a game
        // in each of these cases.
        ASSERT_TRUE(game.has_value());
        EXPECT_EQ(game->name, "Fortnite");
        EXPECT_EQ(recorded_facts(game->place).install_folder, c.folder);
        EXPECT_EQ(recorded_facts(game->place).executables, c.executables);
        EXPECT_EQ(recorded_facts(game->place).epic_namespace, c.store_id);
    }
}

// Facts must not carry over between manifests. The first game has a store id but no folder and the
// second has both, so a value left from one or stored with the other would show.
TEST(EpicGames, EachKeptManifestKeepsItsOwnStoreId) {
    FakeMachine machine{{"ProgramData", "D:\\Data"}};
    machine.files.add_file(MANIFESTS + "\\4FE75BBC5A674F4F9B356B5C90567DA5.item",
                           fortnite_item(R"(, "CatalogNamespace": "fn")"));
    machine.files.add_file(
        MANIFESTS + "\\B1A4F3D2C0E94E8FA7D6C5B4A3928170.item",
        R"({"AppCategories": ["public", "games", "applications"], "DisplayName": "Fall Guys", "CatalogNamespace": )"
        R"("50118b7f954e450f8823df1614b24e80", "InstallLocation": "D:\\Epic Games\\FallGuys"})");
    // An add-on with the main game's store id is not kept.
    machine.files.add_file(
        MANIFESTS + "\\C0FFEE0000000000000000000000000A.item",
        R"({"AppCategories": ["addons"], "DisplayName": "Fortnite Pack", "CatalogNamespace": "fn"})");

    std::vector<InstalledGame> found = scan(machine);
    // Stops the test unless there are exactly two games in this order, since the lines below index
    // into the list. It also shows that the add-on was dropped, although its store id is the same
    // as Fortnite's.
    ASSERT_EQ(names_of(found), (std::vector<std::string>{"Fortnite", "Fall Guys"}));
    EXPECT_EQ(recorded_facts(found[0].place).epic_namespace, "fn");
    EXPECT_EQ(recorded_facts(found[0].place).install_folder, std::nullopt);
    EXPECT_EQ(recorded_facts(found[1].place).epic_namespace, "50118b7f954e450f8823df1614b24e80");
    EXPECT_EQ(recorded_facts(found[1].place).install_folder, "D:\\Epic Games\\FallGuys");
}

} // namespace
