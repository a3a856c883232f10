// Tests of the size limit of every kind of file the program reads: a file at its limit is read,
// one a byte larger counts as unreadable, like a missing or unreadable file or a folder in its
// place. The settings file is here too, so that every kind is in one table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scan/epic.hpp"
#include "scan/steam.hpp"
#include "scan/xbox.hpp"
#include "settings/companion_settings.hpp"
#include "support/fake_machine.hpp"

namespace {

using Tree = FakeRegistry::Tree;

// What a file of each kind is put there as.
enum class Variant { AtLimit, OneOver, Missing, Unreadable, Folder };
constexpr Variant VARIANTS[] = {Variant::AtLimit, Variant::OneOver, Variant::Missing, Variant::Unreadable,
                                Variant::Folder};
const char* const VARIANT_NAMES[] = {"at its limit", "one byte over", "missing", "unreadable", "a folder"};

using Names = std::vector<std::string>;

struct Kind {
    const char* what;
    std::size_t limit;
    // Makes the rest of the machine: what is there whatever becomes of the file.
    std::function<void(FakeMachine&)> prepare;
    // Where the file goes, and a readable content for it (padded to the size wanted).
    std::string path;
    std::string content;
    char padding;
    // What the program makes of the machine: the names of the games found, or "settings".
    std::function<Names(FakeMachine&)> observe;
    // For each variant, in the order of VARIANTS.
    std::vector<Names> expected;
    // Found by listing its folder, so that a missing one is never asked for.
    bool listed = false;
};

Names names_of(const std::vector<InstalledGame>& games) {
    Names names;
    for (const InstalledGame& game : games) names.push_back(game.name);
    return names;
}

std::string steam_manifest(const std::string& app_id, const std::string& name) {
    return "\"AppState\"\n{\n\t\"appid\"\t\t\"" + app_id + "\"\n\t\"name\"\t\t\"" + name + "\"\n}\n";
}

void steam_folder(FakeMachine& machine) {
    machine.registry.set_string(Tree::CurrentUser, "Software\\Valve\\Steam", "SteamPath", "C:\\Steam");
    machine.files.add_file("C:\\Steam\\steamapps\\appmanifest_10.acf", steam_manifest("10", "Home Game"));
    machine.files.add_file("E:\\Library\\steamapps\\appmanifest_20.acf", steam_manifest("20", "Library Game"));
}

Names steam_games(FakeMachine& machine) {
    std::vector<InstalledGame> games;
    add_steam_games(machine.platform, games);
    EXPECT_EQ(machine.registry.open_handles(), 0);
    return names_of(games);
}

Names epic_games(FakeMachine& machine) {
    std::vector<InstalledGame> games;
    add_epic_games(machine.platform, games);
    return names_of(games);
}

Names xbox_games(FakeMachine& machine) {
    std::vector<InstalledGame> games;
    add_xbox_games(machine.platform, games);
    return names_of(games);
}

Names settings_of(FakeMachine& machine) {
    if (load_companion_settings(machine.platform)) return {"settings"};
    return {};
}

std::string utf16le(const std::string& ascii) {
    std::string bytes;
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

const std::string OLDER_LIBRARY = "D:\\Program Files\\ModifiableWindowsApps";

std::vector<Kind> kinds() {
    return {
        {"libraryfolders.vdf",
         STEAM_LIBRARY_LIST_LIMIT,
         steam_folder,
         "C:\\Steam\\steamapps\\libraryfolders.vdf",
         "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"E:\\\\Library\"\n\t}\n}\n",
         ' ',
         steam_games,
         // Unread, it leaves the Steam folder as the one library.
         {{"Home Game", "Library Game"}, {"Home Game"}, {"Home Game"}, {"Home Game"}, {"Home Game"}}},
        {"an app manifest",
         STEAM_APP_MANIFEST_LIMIT,
         steam_folder,
         "C:\\Steam\\steamapps\\appmanifest_30.acf",
         steam_manifest("30", "Big Manifest Game"),
         ' ',
         steam_games,
         {{"Home Game", "Big Manifest Game"}, {"Home Game"}, {"Home Game"}, {"Home Game"}, {"Home Game"}},
         true},
        {"an Epic Games manifest",
         EPIC_MANIFEST_LIMIT,
         [](FakeMachine& machine) { machine.environment.values["ProgramData"] = "C:\\ProgramData"; },
         "C:\\ProgramData\\Epic\\EpicGamesLauncher\\Data\\Manifests\\a.item",
         R"({"AppCategories":["games"],"DisplayName":"Epic Game"})",
         ' ',
         epic_games,
         {{"Epic Game"}, {}, {}, {}, {}},
         true},
        {"the settings file",
         COMPANION_SETTINGS_LIMIT,
         [](FakeMachine& machine) { machine.environment.values["APPDATA"] = "C:\\Roaming"; },
         "C:\\Roaming\\Duskmere Saturation\\config.json",
         R"({"enabled":true})",
         '\n',
         settings_of,
         {{"settings"}, {}, {}, {}, {}}},
        {".GamingRoot",
         XBOX_GAMING_ROOT_LIMIT,
         [](FakeMachine& machine) {
             machine.files.add_drive('D', FakeDrive::Fixed);
             machine.files.add_file("D:\\Games\\Rooted\\Content\\MicrosoftGame.config",
                                    R"(<Game><ShellVisuals DefaultDisplayName="Rooted Game"/></Game>)");
         },
         // One name; the NUL bytes after it are past the names the file claims.
         "D:\\.GamingRoot",
         std::string("RGBX\x01\0\0\0", 8) + utf16le("Games") + std::string(2, '\0'),
         '\0',
         xbox_games,
         {{"Rooted Game"}, {}, {}, {}, {}}},
        // A config or a manifest that is there but unreadable still makes a game, known by its
        // folder's name; a folder in its place is no file.
        {"MicrosoftGame.config",
         XBOX_CONFIG_LIMIT,
         [](FakeMachine& machine) {
             machine.files.add_drive('D', FakeDrive::Fixed);
             machine.files.add_folder(OLDER_LIBRARY + "\\Folder\\Content");
         },
         OLDER_LIBRARY + "\\Folder\\Content\\MicrosoftGame.config",
         R"(<Game><ShellVisuals DefaultDisplayName="Config Game"/></Game>)",
         ' ',
         xbox_games,
         {{"Config Game"}, {"Folder"}, {}, {"Folder"}, {}}},
        {"appxmanifest.xml",
         XBOX_MANIFEST_LIMIT,
         [](FakeMachine& machine) {
             machine.files.add_drive('D', FakeDrive::Fixed);
             machine.files.add_folder(OLDER_LIBRARY + "\\Folder\\Content");
         },
         OLDER_LIBRARY + "\\Folder\\Content\\appxmanifest.xml",
         "<Package><Properties><DisplayName>Manifest Game</DisplayName></Properties></Package>",
         '\r',
         xbox_games,
         {{"Manifest Game"}, {"Folder"}, {}, {"Folder"}, {}}},
    };
}

TEST(FileLimits, AFileAtItsLimitIsReadAndOneByteMoreCountsAsUnreadable) {
    for (const Kind& kind : kinds()) {
        ASSERT_EQ(kind.expected.size(), std::size(VARIANTS)) << kind.what;
        ASSERT_LT(kind.content.size(), kind.limit) << kind.what;
        for (std::size_t i = 0; i < std::size(VARIANTS); ++i) {
            SCOPED_TRACE(std::string(kind.what) + ", " + VARIANT_NAMES[i]);
            FakeMachine machine;
            kind.prepare(machine);
            std::string content = kind.content;
            switch (VARIANTS[i]) {
            case Variant::AtLimit:
            case Variant::Unreadable:
                content.resize(kind.limit, kind.padding);
                machine.files.add_file(kind.path, content);
                if (VARIANTS[i] == Variant::Unreadable) machine.files.make_unreadable(kind.path);
                break;
            case Variant::OneOver:
                content.resize(kind.limit + 1, kind.padding);
                machine.files.add_file(kind.path, content);
                break;
            case Variant::Missing: break;
            case Variant::Folder: machine.files.add_folder(kind.path); break;
            }
            EXPECT_EQ(kind.observe(machine), kind.expected[i]);
            // The file was asked for once, whatever became of it (unless no listing showed it).
            const bool asked = !(kind.listed && VARIANTS[i] == Variant::Missing);
            EXPECT_EQ(std::count(machine.files.reads.begin(), machine.files.reads.end(), kind.path), asked ? 1 : 0);
        }
    }
}

} // namespace
