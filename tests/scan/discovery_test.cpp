// Tests of the discovery driver: every source runs in its order, and the merge keeps the first
// entry found for each name key.
#include "scan/discovery.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    add_gog_game(machine, "2", "\xd0\x98\xd0\xb3\xd1\x80\xd0\xb0"); // a name without ASCII letters: key ""
    add_gog_game(machine, "3", "");                                 // the same empty key, found later
    add_gog_game(machine, "4", "7 Days to Die");
    // Found again by the Uninstall keys, which come last: the Steam entry with its id wins.
    add_program(machine, "P1", "counter strike 2", "Valve");
    add_program(machine, "P2", "Some EA Game", "Electronic Arts");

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
    FakeMachine machine{{"ProgramData", "D:\\ProgramData"}};
    EXPECT_EQ(program_data_dir(machine.platform), "D:\\ProgramData");
    machine.environment.values["ProgramData"] = "";
    EXPECT_EQ(program_data_dir(machine.platform), "");
    machine.environment.values.erase("ProgramData");
    EXPECT_EQ(program_data_dir(machine.platform), "C:\\ProgramData");
}

} // namespace
