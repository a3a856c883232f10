// Tests of the discovery driver: every source runs in its order, and the merge keeps the first
// entry found for each name key.
#include "scan/discovery.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_registry.hpp"
#include "support/fakes.hpp"

namespace {

using Tree = FakeRegistry::Tree;

const std::string UNINSTALL_KEY = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::string GOG_KEY = "SOFTWARE\\GOG.com\\Games";

struct Machine {
    FakeFiles files;
    FakeRegistry registry;
    FakeEnvironment environment{{"ProgramData", "D:\\ProgramData"}};
    ScriptInput input;
    StringOutput output;
    Platform platform{files, registry, environment, input, output};

    void add_steam_game(const std::string& library, const char* app_id, const char* name) {
        files.add_file(library + "\\steamapps\\appmanifest_" + app_id + ".acf",
                       std::string("\"AppState\"\n{\n\t\"appid\"\t\t\"") + app_id + "\"\n\t\"name\"\t\t\"" + name +
                           "\"\n}\n");
    }
    void add_gog_game(const char* subkey, const char* name) {
        registry.set_string(Tree::Machine32, GOG_KEY + "\\" + subkey, "gameName", name);
    }
    void add_program(const char* subkey, const char* name, const char* publisher) {
        registry.set_string(Tree::Machine64, UNINSTALL_KEY + "\\" + subkey, "DisplayName", name);
        registry.set_string(Tree::Machine64, UNINSTALL_KEY + "\\" + subkey, "Publisher", publisher);
    }
};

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
    Machine machine;
    EXPECT_TRUE(find_installed_games(machine.platform).empty());
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

TEST(FindInstalledGames, EarlierSourceAndEarlierFindWinAndTheResultIsInKeyOrder) {
    Machine machine;
    machine.registry.set_string(Tree::CurrentUser, "Software\\Valve\\Steam", "SteamPath", "D:/Steam");
    machine.files.add_file("D:\\Steam\\steamapps\\libraryfolders.vdf",
                           "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"E:\\\\Library\"\n\t}\n}\n");
    machine.add_steam_game("D:\\Steam", "730", "Counter-Strike 2");
    machine.add_steam_game("D:\\Steam", "1000", "Zoo Tycoon");
    // The same game in the second library, under another id: the first library's entry stays.
    machine.add_steam_game("E:\\Library", "1001", "ZOO TYCOON");
    machine.add_steam_game("E:\\Library", "1002", "DOOM Eternal");
    machine.files.add_file("D:\\ProgramData\\Epic\\EpicGamesLauncher\\Data\\Manifests\\a.item",
                           R"({"AppCategories":["games"],"DisplayName":"Doom: Eternal"})");
    machine.add_gog_game("1", "Age of Empires II");
    machine.add_gog_game("2", "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0"); // a name without ASCII letters: key ""
    machine.add_gog_game("3", "");                                 // the same empty key, found later
    machine.add_gog_game("4", "7 Days to Die");
    // Found again by the Uninstall keys, which come last: the Steam entry with its id wins.
    machine.add_program("P1", "counter strike 2", "Valve");
    machine.add_program("P2", "Some EA Game", "Electronic Arts");

    const std::vector<Found> expected = {
        {"\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0", std::nullopt, "GOG"},
        {"7 Days to Die", std::nullopt, "GOG"},
        {"Age of Empires II", std::nullopt, "GOG"},
        {"Counter-Strike 2", 730, "Steam"},
        {"DOOM Eternal", 1002, "Steam"},
        {"Some EA Game", std::nullopt, "EA app"},
        {"Zoo Tycoon", 1000, "Steam"},
    };
    EXPECT_EQ(summary(find_installed_games(machine.platform)), expected);
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

TEST(ProgramDataDir, TheVariableAsSetOrTheWindowsDefault) {
    Machine machine;
    EXPECT_EQ(program_data_dir(machine.platform), "D:\\ProgramData");
    machine.environment.values["ProgramData"] = "";
    EXPECT_EQ(program_data_dir(machine.platform), "");
    machine.environment.values.erase("ProgramData");
    EXPECT_EQ(program_data_dir(machine.platform), "C:\\ProgramData");
}

TEST(JoinPath, PutsOneSeparatorBetweenParts) {
    EXPECT_EQ(join_path("C:\\Steam", "steamapps"), "C:\\Steam\\steamapps");
    EXPECT_EQ(join_path("C:\\Steam\\", "steamapps"), "C:\\Steam\\steamapps");
    EXPECT_EQ(join_path("C:/Steam/", "steamapps"), "C:/Steam/steamapps");
    EXPECT_EQ(join_path("", "steamapps"), "steamapps");
}

} // namespace
