// Tests of what the report of a game without a record learns from the machine: the anti-cheats
// its folder shows and the public list names, and its own look through its executables.
#include "screens/game_findings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "main/run.hpp"
#include "scan/discovery.hpp"
#include "screens/game_list.hpp"
#include "screens/report.hpp"
#include "support/escapes.hpp"
#include "support/fake_machine.hpp"
#include "support/screens.hpp"

namespace {

#define DOT " \xc2\xb7 "

InstalledGame steam_game(std::string name, std::uint32_t app_id, std::optional<std::string> folder = std::nullopt) {
    return InstalledGame{std::move(name), app_id, SOURCE_STEAM, GamePlace::recorded(folder, {})};
}

// The one entry built for `game`, looked at on `machine` as its report would.
GameEntry looked_at(FakeMachine& machine, InstalledGame game, const std::optional<CompanionSettings>& settings) {
    std::vector<GameEntry> entries = build_game_list({std::move(game)}, settings);
    EXPECT_EQ(entries.size(), 1u);
    look_at_machine(machine.platform, settings, entries.front());
    return std::move(entries.front());
}

// The details line of the report of `entry`, without its indent, style and line feed.
std::string details_of(const GameEntry& entry) {
    StringOutput out;
    EXPECT_TRUE(show_report(out, entry, false));
    const std::string& text = out.text;
    // The banner's three lines, then the title line: the details line is the fifth.
    std::size_t start = 0;
    for (int line = 0; line < 4; ++line) start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end - start);
    const std::string prefix = "  " T_GREY;
    EXPECT_TRUE(line.starts_with(prefix) && line.ends_with(T_RESET)) << line;
    return line.substr(prefix.size(), line.size() - prefix.size() - std::string_view(T_RESET).size());
}

void add_easy_anti_cheat(FakeMachine& machine, const std::string& folder) {
    machine.files.add_file(folder + "\\EasyAntiCheat\\EasyAntiCheat_EOS_Setup.exe", "");
}

TEST(GameFindings, DetailsTellTheFolderFromTheListsClaim) {
    struct Case {
        const char* what;
        InstalledGame game;
        bool easy_anti_cheat_in_folder;
        std::string details;
    };
    const InstalledGame epic{"Some Epic Game", std::nullopt, SOURCE_EPIC,
                             GamePlace::recorded(std::nullopt, {}, "cbd5b3d310a54b12bf3fe8c41994174f")};
    const InstalledGame other_case{"Some Epic Game", std::nullopt, SOURCE_EPIC,
                                   GamePlace::recorded(std::nullopt, {}, "CBD5B3D310A54B12BF3FE8C41994174F")};
    const Case cases[] = {
        // The list names VAC alone for app 208090.
        {"listed only", steam_game("Listed Game", 208090), false, "Steam" DOT "VAC per AreWeAntiCheatYet"},
        // The list names Easy Anti-Cheat and VAC for app 393380: the one the folder shows is
        // said to be found there, and only the other is the list's.
        {"found and listed", steam_game("Squad Like", 393380, "C:\\Games\\Squad"), true,
         "Steam" DOT "Easy Anti-Cheat found in its folder" DOT "VAC per AreWeAntiCheatYet"},
        {"listed, folder without markers", steam_game("Squad Like", 393380, "C:\\Games\\Squad"), false,
         "Steam" DOT "Easy Anti-Cheat, VAC per AreWeAntiCheatYet"},
        {"found only", steam_game("Unlisted Game", 4'000'000'000u, "C:\\Games\\Squad"), true,
         "Steam" DOT "Easy Anti-Cheat found in its folder"},
        {"neither", steam_game("Unlisted Game", 4'000'000'000u, "C:\\Games\\Squad"), false, "Steam"},
        {"Epic namespace", epic, false, "Epic Games" DOT "Vanguard per AreWeAntiCheatYet"},
        {"Epic namespace in another case is another id", other_case, false, "Epic Games"},
        // A game with a record keeps its record's item, and its folder is not looked at.
        {"record", steam_game("Counter-Strike 2", 730, "C:\\Games\\Squad"), true, "Steam" DOT "VAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMachine machine;
        machine.files.add_drive('C', FakeDrive::Fixed);
        machine.files.add_folder("C:\\Games\\Squad\\SquadGame\\Binaries\\Win64");
        if (c.easy_anti_cheat_in_folder) add_easy_anti_cheat(machine, "C:\\Games\\Squad");
        const GameEntry entry = looked_at(machine, c.game, std::nullopt);
        EXPECT_EQ(details_of(entry), c.details);
        if (entry.rules_record != nullptr) {
            EXPECT_TRUE(machine.files.listings.empty());
        }
    }
}

// Settings whose only per-game look is for the executable `exe`.
std::optional<CompanionSettings> settings_for(const std::string& exe) {
    return read_companion_settings(R"({"games": [{"exe": ")" + exe +
                                   R"(", "name": "Own", "look": {"saturation": 130}}],
                                      "defaultLook": {"saturation": 90}})");
}

TEST(GameFindings, AGameWithoutARecordGetsTheLookOfItsExecutables) {
    struct Case {
        const char* what;
        InstalledGame game;
        std::string settings_exe;
        bool own_look;
    };
    InstalledGame from_folder = steam_game("ELDEN RING", 1245620, "D:\\SteamLibrary\\steamapps\\common\\ELDEN RING");
    // No folder kept: the executable the source names still counts.
    const std::vector<std::string> launch = {"ShooterGame/Binaries/Win64/ShooterGame-Win64-Shipping.exe"};
    const InstalledGame epic{"Epic Shooter", std::nullopt, SOURCE_EPIC, GamePlace::recorded(std::nullopt, launch)};
    // GOG's folder and executable are read from its key when the report is shown.
    const InstalledGame gog{"The Witcher 3: Wild Hunt", std::nullopt, SOURCE_GOG, GamePlace::gog_key("1207664643")};
    const Case cases[] = {
        {"an executable in the folder's Game folder", from_folder, "ELDENRING.EXE", true},
        {"the starter beside it", from_folder, "start_protected_game.exe", true},
        {"an executable the folder does not hold", from_folder, "other.exe", false},
        {"Epic's launch executable, by its file name", epic, "shootergame-win64-shipping.exe", true},
        {"the whole relative path is no executable name", epic,
         "shootergame/binaries/win64/shootergame-win64-shipping.exe", false},
        {"GOG's executable", gog, "Witcher3.exe", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMachine machine;
        machine.files.add_drive('D', FakeDrive::Fixed);
        machine.files.add_file("D:\\SteamLibrary\\steamapps\\common\\ELDEN RING\\Game\\eldenring.exe", "");
        machine.files.add_file("D:\\SteamLibrary\\steamapps\\common\\ELDEN RING\\Game\\start_protected_game.exe", "");
        const std::string gog_key = "SOFTWARE\\GOG.com\\Games\\1207664643";
        machine.registry.set_string(FakeRegistry::Tree::Machine32, gog_key, "path",
                                    "D:\\GOG Games\\The Witcher 3 Wild Hunt");
        machine.registry.set_string(FakeRegistry::Tree::Machine32, gog_key, "exeFile", "witcher3.exe");
        const GameEntry entry = looked_at(machine, c.game, settings_for(c.settings_exe));
        ASSERT_NE(entry.active_features, nullptr);
        EXPECT_EQ(entry.active_features->feature_settings[0].text, c.own_look ? "130%" : "90%");
        EXPECT_EQ(entry.active_features->look_name, c.own_look ? std::optional<std::string>("Own") : std::nullopt);
    }
}

TEST(GameFindings, TheFolderIsLookedAtOnceAndOnlyForAReport) {
    FakeMachine machine;
    machine.files.add_drive('C', FakeDrive::Fixed);
    add_easy_anti_cheat(machine, "C:\\Games\\Squad");
    std::vector<GameEntry> entries = build_game_list({steam_game("Squad Like", 393380, "C:\\Games\\Squad")}, {});

    // The list, once or in the loop, touches no game folder.
    StringOutput errors;
    EXPECT_EQ(run_mode(machine.platform, errors, {"checker", "--list"}, entries, std::nullopt, false), 0);
    EXPECT_TRUE(machine.files.listings.empty());
    EXPECT_TRUE(machine.files.kind_checks.empty());

    // Two reports of the game in one loop: one look.
    machine.input = ScriptInput({"1\n", "1\n", "q\n"});
    EXPECT_EQ(run_mode(machine.platform, errors, {"checker"}, entries, std::nullopt, false), 0);
    const std::vector<std::string> after_first = machine.files.listings;
    EXPECT_FALSE(after_first.empty());
    EXPECT_EQ(after_first.front(), "C:\\Games\\Squad");
    const std::string report_details =
        "Steam" DOT "Easy Anti-Cheat found in its folder" DOT "VAC per AreWeAntiCheatYet";
    EXPECT_EQ(details_of(entries.front()), report_details);
    const std::size_t listed = machine.files.listings.size();
    machine.input = ScriptInput({"1\n", "q\n"});
    EXPECT_EQ(run_mode(machine.platform, errors, {"checker"}, entries, std::nullopt, false), 0);
    EXPECT_EQ(machine.files.listings.size(), listed);
    EXPECT_TRUE(machine.files.reads.empty()) << "no file's content is read";
}

// Two GOG games and two Uninstall programs kept as games, none with a record, each with the
// values that only its report uses: a folder (with Easy Anti-Cheat in the first GOG game's)
// and executables.
struct ReportValuesMachine : FakeMachine {
    static constexpr const char* GOG_GAMES = "SOFTWARE\\GOG.com\\Games";
    static constexpr const char* UNINSTALL = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

    ReportValuesMachine() {
        using Tree = FakeRegistry::Tree;
        files.add_drive('C', FakeDrive::Fixed);
        for (const auto& [subkey, name] : {std::pair{"1", "Alpha Quest"}, std::pair{"2", "Beta Saga"}}) {
            const std::string key = std::string(GOG_GAMES) + "\\" + subkey;
            const std::string folder = std::string("C:\\GOG Games\\") + name;
            registry.set_string(Tree::Machine32, key, "gameName", name);
            registry.set_string(Tree::Machine32, key, "path", folder);
            registry.set_string(Tree::Machine32, key, "exeFile", "game.exe");
            registry.set_string(Tree::Machine32, key, "exe", folder + "\\bin\\game.exe");
            files.add_file(folder + "\\bin\\game.exe", "");
        }
        add_easy_anti_cheat(*this, "C:\\GOG Games\\Alpha Quest");
        const std::string gamma = std::string(UNINSTALL) + "\\{6A3B}";
        registry.set_string(Tree::Machine64, gamma, "DisplayName", "Gamma Wars");
        registry.set_string(Tree::Machine64, gamma, "Publisher", "Electronic Arts");
        registry.set_string(Tree::Machine64, gamma, "InstallLocation", "C:\\EA Games\\Gamma Wars");
        const std::string delta = std::string(UNINSTALL) + "\\delta";
        registry.set_string(Tree::CurrentUser, delta, "DisplayName", "Delta Run");
        registry.set_string(Tree::CurrentUser, delta, "Publisher", "Activision");
        registry.set_string(Tree::CurrentUser, delta, "DisplayIcon", "C:\\Games\\Delta\\delta.exe,0");
        add_easy_anti_cheat(*this, "C:\\Games\\Delta");
    }

    // The queries of values that only a report uses, in call order.
    std::vector<std::pair<std::string, std::string>> report_queries() const {
        std::vector<std::pair<std::string, std::string>> found;
        for (const auto& query : registry.queried) {
            for (const char* value : {"path", "exeFile", "exe", "InstallLocation", "DisplayIcon"}) {
                if (query.second == value) found.push_back(query);
            }
        }
        return found;
    }
};

TEST(GameFindings, TheListReadsNoValueThatOnlyAReportUses) {
    ReportValuesMachine machine;
    StringOutput errors;
    EXPECT_EQ(run_program(machine.platform, errors, {"checker", "--list"}), 0);
    for (const char* name : {"Alpha Quest", "Beta Saga", "Delta Run", "Gamma Wars"}) {
        EXPECT_NE(machine.output.text.find(name), std::string::npos) << name;
    }
    EXPECT_TRUE(machine.report_queries().empty());
    for (const std::string& listed : machine.files.listings) {
        EXPECT_FALSE(listed.starts_with("C:\\GOG Games") || listed.starts_with("C:\\Games")) << listed;
    }
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

TEST(GameFindings, AReportReadsItsOwnValuesOnceAndShowsTheSameBytesEachTime) {
    ReportValuesMachine machine;
    std::vector<GameEntry> entries = build_game_list(find_installed_games(machine.platform), std::nullopt);
    ASSERT_EQ(entries.size(), 4u);
    ASSERT_EQ(entries[0].game.name, "Alpha Quest");
    ASSERT_EQ(entries[2].game.name, "Delta Run");
    ASSERT_TRUE(machine.report_queries().empty());

    // Alpha Quest's report twice, the list between, then Delta Run's.
    machine.input = ScriptInput({"1\n", "\n", "1\n", "3\n", "q\n"});
    StringOutput errors;
    EXPECT_EQ(run_mode(machine.platform, errors, {"checker"}, entries, std::nullopt, false), 0);

    // Each game's values come from its own key, once: the other two games' are never read.
    using Queried = std::vector<std::pair<std::string, std::string>>;
    const std::string alpha = std::string(ReportValuesMachine::GOG_GAMES) + "\\1";
    const std::string delta = std::string(ReportValuesMachine::UNINSTALL) + "\\delta";
    EXPECT_EQ(
        machine.report_queries(),
        (Queried{
            {alpha, "path"}, {alpha, "exeFile"}, {alpha, "exe"}, {delta, "InstallLocation"}, {delta, "DisplayIcon"}}));
    EXPECT_EQ(machine.registry.open_handles(), 0);

    // The screens: the list, Alpha Quest's report, the list, its report again, Delta Run's.
    const std::vector<std::string> screens = screens_of(machine.output.text);
    ASSERT_EQ(screens.size(), 5u);
    EXPECT_EQ(screens[1], screens[3]);
    // What the values led to reaches the reports: the folder each names, and its anti-cheat.
    EXPECT_EQ(details_of(entries[0]), "GOG" DOT "Easy Anti-Cheat found in its folder");
    EXPECT_EQ(details_of(entries[2]), "Battle.net" DOT "Easy Anti-Cheat found in its folder");
    EXPECT_NE(screens[1].find("Easy Anti-Cheat found in its folder"), std::string::npos);
    EXPECT_NE(screens[4].find("Delta Run"), std::string::npos);
    EXPECT_NE(screens[4].find("Easy Anti-Cheat found in its folder"), std::string::npos);
}

TEST(GameFindings, AGameWhoseKeyIsGoneByItsReportShowsWhatIsKnown) {
    // Alpha Quest's GOG key and Delta Run's Uninstall key are removed after start-up, as an
    // uninstaller run meanwhile does: their reports show the game as the list knew it, look at
    // no folder, and do not try the key again for the second report.
    ReportValuesMachine machine;
    std::vector<GameEntry> entries = build_game_list(find_installed_games(machine.platform), std::nullopt);
    ASSERT_EQ(entries.size(), 4u);
    ASSERT_EQ(entries[0].game.name, "Alpha Quest");
    ASSERT_EQ(entries[2].game.name, "Delta Run");
    machine.registry.remove_key(FakeRegistry::Tree::Machine32, std::string(ReportValuesMachine::GOG_GAMES) + "\\1");
    machine.registry.remove_key(FakeRegistry::Tree::CurrentUser,
                                std::string(ReportValuesMachine::UNINSTALL) + "\\delta");
    const int opens_at_start_up = machine.registry.opens;
    machine.files.listings.clear();
    machine.files.reads.clear();

    machine.input = ScriptInput({"1\n", "\n", "1\n", "3\n", "q\n"});
    StringOutput errors;
    EXPECT_EQ(run_mode(machine.platform, errors, {"checker"}, entries, std::nullopt, false), 0);

    // One attempt at each key, which fails; no value asked, no folder touched.
    EXPECT_EQ(machine.registry.opens, opens_at_start_up + 2);
    EXPECT_TRUE(machine.report_queries().empty());
    EXPECT_TRUE(machine.files.opens.empty());
    EXPECT_TRUE(machine.files.listings.empty());
    EXPECT_TRUE(machine.files.reads.empty());
    EXPECT_EQ(machine.registry.open_handles(), 0);
    // The details say what the list knew: the source, nothing found in a folder.
    EXPECT_EQ(details_of(entries[0]), "GOG");
    EXPECT_EQ(details_of(entries[2]), "Battle.net");
    const std::vector<std::string> screens = screens_of(machine.output.text);
    ASSERT_EQ(screens.size(), 5u);
    EXPECT_EQ(screens[1], screens[3]);
    EXPECT_NE(screens[1].find("Alpha Quest"), std::string::npos);
    EXPECT_NE(screens[4].find("Delta Run"), std::string::npos);
    EXPECT_EQ(screens[4].find("found in its folder"), std::string::npos);
}

} // namespace
