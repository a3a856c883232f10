// Tests of the discovery driver: every source runs in its order, and the merge keeps the first
// entry found for each name key.
#include "scan/discovery.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scan/report_facts.hpp"
#include "support/fake_machine.hpp"

namespace {

using Tree = FakeRegistry::Tree;

const std::string UNINSTALL_KEY = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::string GOG_KEY = "SOFTWARE\\GOG.com\\Games";

void add_steam_game(FakeMachine& machine, const std::string& library, const char* app_id, const char* name) {
    machine.files.add_file(library + "\\steamapps\\appmanifest_" + app_id + ".acf",
                           std::string("\"AppState\"\n{\n\t\"appid\"\t\t\"") + app_id + "\"\n\t\"name\"\t\t\"" + name +
                               "\"\n}\n");
}
void add_gog_game(FakeMachine& machine, const char* subkey, const char* name) {
    machine.registry.set_string(Tree::Machine32, GOG_KEY + "\\" + subkey, "gameName", name);
}
void add_program(FakeMachine& machine, const char* subkey, const char* name, const char* publisher) {
    machine.registry.set_string(Tree::Machine64, UNINSTALL_KEY + "\\" + subkey, "DisplayName", name);
    machine.registry.set_string(Tree::Machine64, UNINSTALL_KEY + "\\" + subkey, "Publisher", publisher);
}

struct Found {
    std::string name;
    std::optional<std::uint32_t> app_id;
    std::string source;
    bool operator==(const Found&) const = default;
};

std::vector<Found> summary(const std::vector<InstalledGame>& games) {
    std::vector<Found> result;
    for (const InstalledGame& game : games) result.push_back({game.name, game.steam_app_id, std::string(game.source)});
    return result;
}

void PrintTo(const Found& f, std::ostream* os) {
    *os << "{" << f.name << ", " << (f.app_id ? std::to_string(*f.app_id) : "-") << ", " << f.source << "}";
}

TEST(FindInstalledGames, NothingInstalledGivesNothing) {
    FakeMachine machine{{"ProgramData", "D:\\ProgramData"}};
    EXPECT_TRUE(find_installed_games(machine.platform).empty());
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

TEST(FindInstalledGames, EarlierSourceAndEarlierFindWinAndTheResultIsInKeyOrder) {
    FakeMachine machine{{"ProgramData", "D:\\ProgramData"}};
    machine.registry.set_string(Tree::CurrentUser, "Software\\Valve\\Steam", "SteamPath", "D:/Steam");
    machine.files.add_file("D:\\Steam\\steamapps\\libraryfolders.vdf",
                           "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"E:\\\\Library\"\n\t}\n}\n");
    add_steam_game(machine, "D:\\Steam", "730", "Counter-Strike 2");
    add_steam_game(machine, "D:\\Steam", "1000", "Zoo Tycoon");
    // The same game in the second library, under another id: the first library's entry stays.
    add_steam_game(machine, "E:\\Library", "1001", "ZOO TYCOON");
    add_steam_game(machine, "E:\\Library", "1002", "DOOM Eternal");
    machine.files.add_file("D:\\ProgramData\\Epic\\EpicGamesLauncher\\Data\\Manifests\\a.item",
                           R"({"AppCategories":["games"],"DisplayName":"Doom: Eternal"})");
    add_gog_game(machine, "1", "Age of Empires II");
    add_gog_game(machine, "2", "");  // the empty name: key ""
    add_gog_game(machine, "3", "!"); // nor ASCII letters or digits: ranked after all of those
    add_gog_game(machine, "4", "7 Days to Die");
    // Found again by the Uninstall keys, which come last: the Steam entry with its id wins.
    add_program(machine, "P1", "counter strike 2", "Valve");
    add_program(machine, "P2", "Some EA Game", "Electronic Arts");

    const std::vector<Found> expected = {
        {"", std::nullopt, "GOG"},
        {"7 Days to Die", std::nullopt, "GOG"},
        {"Age of Empires II", std::nullopt, "GOG"},
        {"Counter-Strike 2", 730, "Steam"},
        {"DOOM Eternal", 1002, "Steam"},
        {"Some EA Game", std::nullopt, "EA app"},
        {"Zoo Tycoon", 1000, "Steam"},
        {"!", std::nullopt, "GOG"},
    };
    EXPECT_EQ(summary(find_installed_games(machine.platform)), expected);
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

// Names in other scripts: each keeps its own row, merged only with the same name in any case,
// after every name that has ASCII letters or digits, in the byte order of their lower-case forms.
TEST(FindInstalledGames, NamesWithoutAsciiLettersKeepTheirOwnRows) {
    const std::string genshin = "\xE5\x8E\x9F\xE7\xA5\x9E";                                   // 原神
    const std::string final = "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\x8A\xE3\x83\xAB"; // ファイナル
    const std::string igra = "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0";                              // Игра
    const std::string igra_upper = "\xD0\x98\xD0\x93\xD0\xA0\xD0\x90";                        // ИГРА
    const std::string kelvin = "\xE2\x84\xAA"; // KELVIN SIGN, lower-cased k
    FakeMachine machine{{"ProgramData", "D:\\ProgramData"}};
    const std::string epic = "D:\\ProgramData\\Epic\\EpicGamesLauncher\\Data\\Manifests\\";
    machine.files.add_file(epic + "a.item", R"({"AppCategories":["games"],"DisplayName":")" + genshin + "\"}");
    machine.files.add_file(epic + "b.item", R"({"AppCategories":["games"],"DisplayName":")" + igra + "\"}");
    // Found later by GOG: the same two names (one in capitals) and three more. The Kelvin
    // sign is found before K, whose key is ASCII.
    add_gog_game(machine, "1", genshin.c_str());
    add_gog_game(machine, "2", final.c_str());
    add_gog_game(machine, "3", igra_upper.c_str());
    add_gog_game(machine, "4", kelvin.c_str());
    add_gog_game(machine, "5", "K");
    add_gog_game(machine, "6", "");

    const std::vector<Found> expected = {
        {"", std::nullopt, "GOG"},          {"K", std::nullopt, "GOG"},   {kelvin, std::nullopt, "GOG"},
        {igra, std::nullopt, "Epic Games"}, {final, std::nullopt, "GOG"}, {genshin, std::nullopt, "Epic Games"},
    };
    EXPECT_EQ(summary(find_installed_games(machine.platform)), expected);
}

// The merge key is the ASCII letters and digits, then the other letters and digits, each
// lower-cased alone: a name found by Epic Games and then by GOG is one game or two.
TEST(FindInstalledGames, LettersAndDigitsOfEveryScriptDecideWhichNamesAreOneGame) {
    struct Case {
        const char* epic;
        const char* gog;
        bool one;
    };
    const Case cases[] = {
        // Another script beside a Latin digit: the script tells them apart.
        {"\xE5\x89\x91\xE7\xBD\x91"
         "3",
         "\xE5\xB4\xA9\xE5\x9D\x8F"
         "3",
         false}, // 剑网3, 崩坏3
        {"\xE5\x89\x91\xE7\xBD\x91"
         "3",
         "\xE5\x89\x91\xE7\xBD\x91 3", true},                                    // 剑网3, 剑网 3
        {"\xE5\x8E\x9F\xE7\xA5\x9E", "\xE5\x8E\x9F\xE7\xA5\x9E Genshin", false}, // 原神, 原神 Genshin
        // Accented letters in either case, from two sources.
        {"Pok\xC3\xA9mon Legends", "Pok\xC3\xA9mon Legends", true},
        {"Pok\xC3\xA9mon Legends", "POK\xC3\x89MON LEGENDS", true},
        {"Pok\xC3\xA9mon Legends", "Pokemon Legends", false},
        // A sign is no letter.
        {"ELDEN RING\xE2\x84\xA2", "ELDEN RING", true}, // ™
        {"Tom Clancy's Rainbow Six\xC2\xAE Siege", "Tom Clancy's Rainbow Six Siege", true},
        // Letters lowered one by one: a capital sigma is σ wherever it stands, even last.
        {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x83", true},  // ΟΔΟΣ, οδοσ
        {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82", false}, // ΟΔΟΣ, οδος
        // Numbers outside ASCII count too: Roman numerals in either case, a full-width digit.
        {"FINAL FANTASY \xE2\x85\xAB", "Final Fantasy \xE2\x85\xBB", true}, // Ⅻ, ⅻ
        {"FINAL FANTASY \xE2\x85\xAB", "FINAL FANTASY", false},
        {"Game \xEF\xBC\x92", "Game 2", false}, // ２
        // Without any letter or digit, the whole name, lower-cased, as before.
        {"!!", "!!", true},
        {"!!", "! !", false},
        {"\xE2\x84\xA2", "\xE2\x84\xA2", true},
    };
    const std::string manifests = "D:\\ProgramData\\Epic\\EpicGamesLauncher\\Data\\Manifests\\";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.epic) + " / " + c.gog);
        FakeMachine machine{{"ProgramData", "D:\\ProgramData"}};
        machine.files.add_file(manifests + "a.item",
                               std::string(R"({"AppCategories":["games"],"DisplayName":")") + c.epic + "\"}");
        add_gog_game(machine, "1", c.gog);
        std::vector<Found> expected = {{c.epic, std::nullopt, "Epic Games"}};
        if (!c.one) expected.push_back({c.gog, std::nullopt, "GOG"});
        std::vector<Found> found = summary(find_installed_games(machine.platform));
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.source < b.source; });
        EXPECT_EQ(found, expected);
    }
}

TEST(FindInstalledGames, TheEntryThatStaysKeepsItsOwnFolder) {
    FakeMachine machine{{"ProgramData", "D:\\ProgramData"}};
    machine.files.add_file("D:\\ProgramData\\Epic\\EpicGamesLauncher\\Data\\Manifests\\fn.item",
                           R"({"AppCategories":["games"],"DisplayName":"Fortnite","CatalogNamespace":"fn",)"
                           R"("InstallLocation":"C:\\Program Files\\Epic Games\\Fortnite",)"
                           R"("LaunchExecutable":"FortniteGame/Binaries/Win64/FortniteLauncher.exe"})");
    // Found again later, elsewhere and with other executables.
    machine.registry.set_string(Tree::Machine32, GOG_KEY + "\\1", "gameName", "FORTNITE");
    machine.registry.set_string(Tree::Machine32, GOG_KEY + "\\1", "path", "E:\\GOG Games\\Fortnite");
    machine.registry.set_string(Tree::Machine32, GOG_KEY + "\\1", "exeFile", "Fortnite.exe");
    // Found first with no folder, then with one: the first stays as it was.
    machine.registry.set_string(Tree::Machine32, GOG_KEY + "\\2", "gameName", "Some EA Game");
    const std::string program = UNINSTALL_KEY + "\\{8D5A1C36-5D0C-4B55-9E61-0B4C5A6B1B0E}";
    machine.registry.set_string(Tree::Machine64, program, "DisplayName", "Some EA Game");
    machine.registry.set_string(Tree::Machine64, program, "Publisher", "Electronic Arts");
    machine.registry.set_string(Tree::Machine64, program, "InstallLocation",
                                "C:\\Program Files\\EA Games\\Some EA Game");

    const std::vector<InstalledGame> games = find_installed_games(machine.platform);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].source, "Epic Games");
    const ReportFacts epic = report_facts(machine.platform, games[0].place);
    EXPECT_EQ(epic.install_folder, "C:\\Program Files\\Epic Games\\Fortnite");
    EXPECT_EQ(epic.executables, std::vector<std::string>{"FortniteGame/Binaries/Win64/FortniteLauncher.exe"});
    EXPECT_EQ(epic.epic_namespace, "fn");
    EXPECT_EQ(games[1].source, "GOG");
    const ReportFacts gog = report_facts(machine.platform, games[1].place);
    EXPECT_EQ(gog.install_folder, std::nullopt);
    EXPECT_TRUE(gog.executables.empty());
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

} // namespace
