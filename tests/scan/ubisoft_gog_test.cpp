// Tests of the Ubisoft Connect and GOG sources: their 32-bit registry keys and what each keeps.
#include "scan/ubisoft_gog.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scan/report_facts.hpp"
#include "support/fake_machine.hpp"

namespace {

using Tree = FakeRegistry::Tree;

// Key paths carry no root. Each test names the tree it writes to, so the same path can be filled
// in one registry view and left empty in another. A game is one subkey below the list key, such as
// UBISOFT_KEY + "\\635".
const std::string UBISOFT_KEY = "SOFTWARE\\Ubisoft\\Launcher\\Installs";
const std::string GOG_KEY = "SOFTWARE\\GOG.com\\Games";

using Queried = std::vector<std::pair<std::string, std::string>>;

// Runs this source alone on a fresh list, so whatever comes back was appended by it. The machine
// stays with the caller, which afterwards reads what the fakes recorded about the calls made.
std::vector<InstalledGame> scan_ubisoft(const FakeMachine& machine) {
    std::vector<InstalledGame> found;
    add_ubisoft_games(machine.platform, found);
    return found;
}

// The same for the GOG source. Report values are not read here; a test that wants them passes the
// returned place on to report_facts.
std::vector<InstalledGame> scan_gog(const FakeMachine& machine) {
    std::vector<InstalledGame> found;
    add_gog_games(machine.platform, found);
    return found;
}

// Keeps order and duplicates, so comparing the result with a literal list also checks the order in
// which the source found the games.
std::vector<std::string> names_of(const std::vector<InstalledGame>& games) {
    std::vector<std::string> names;
    for (const InstalledGame& game : games) names.push_back(game.name);
    return names;
}

// The name is the last component of InstallDir once all trailing separators of either kind are
// dropped. "D:/Games/Some Game/\\//" ends in four of them and still gives "Some Game".
TEST(UbisoftGames, InstallFolderGivesTheNameAndTheFolder) {
    struct Case {
        std::string install_dir;
        const char* existing_folder; // none when null
        // No value means that no game may be listed. An empty string would mean a listed game with
        // an empty name.
        std::optional<std::string> name;
        // True when exactly one existence check is expected. It is false for a path on a share and
        // for one with no name left in it.
        bool tests_existence;
        // The folder kept for the report, with backslashes and without trailing separators, except
        // at a drive's root. It can be missing although the game is listed.
        std::optional<std::string> folder;
    };
    // The drive root shows that name and folder are derived separately: "C:\\" loses its separator
    // to give the name "C:", while the folder stays "C:\\". Spaces are part of a name, so "
    // Spaced Out  " must come through untrimmed.
    const Case cases[] = {
        {"D:\\Games\\Some Game\\", "D:\\Games\\Some Game", "Some Game", true, "D:\\Games\\Some Game"},
        {"D:\\Games\\Some Game", "D:\\Games\\Some Game", "Some Game", true, "D:\\Games\\Some Game"},
        {"D:/Games/Some Game/", "D:\\Games\\Some Game", "Some Game", true, "D:\\Games\\Some Game"},
        {"D:/Games/Some Game//", "D:\\Games\\Some Game", "Some Game", true, "D:\\Games\\Some Game"},
        {"D:/Games/Some Game/\\//", "D:\\Games\\Some Game", "Some Game", true, "D:\\Games\\Some Game"},
        {"C:/Program Files (x86)/Ubisoft\\games\\Some Game", "C:\\Program Files (x86)\\Ubisoft\\games\\Some Game",
         "Some Game", true, "C:\\Program Files (x86)\\Ubisoft\\games\\Some Game"},
        {"C:/Program Files (x86)/Ubisoft/Ubisoft Game Launcher/games/Assassin's Creed Valhalla/",
         "C:\\Program Files (x86)\\Ubisoft\\Ubisoft Game Launcher\\games\\Assassin's Creed Valhalla",
         "Assassin's Creed Valhalla", true,
         "C:\\Program Files (x86)\\Ubisoft\\Ubisoft Game Launcher\\games\\Assassin's Creed Valhalla"},
        {"C:\\", "C:\\", "C:", true, "C:\\"},
        {"D:\\Games\\  Spaced Out  \\", "D:\\Games\\  Spaced Out  ", "  Spaced Out  ", true,
         "D:\\Games\\  Spaced Out  "},
        // Found, but at no folder the rule keeps: the game is listed without one.
        {"Some Game", "Some Game", "Some Game", true, std::nullopt},
        // On a share: taken as recorded, without a question that could stall.
        {"\\\\nas\\games\\Some Game\\", nullptr, "Some Game", false, std::nullopt},
        // The folder was deleted but its key remains.
        {"D:\\Games\\Deleted Game\\", "D:\\Games", std::nullopt, true, std::nullopt},
        // Nothing left to name the game by: no existence test at all.
        {"", nullptr, std::nullopt, false, std::nullopt},
        {"\\", nullptr, std::nullopt, false, std::nullopt},
        {"/\\//", nullptr, std::nullopt, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("InstallDir \"" + c.install_dir + "\"");
        FakeMachine machine;
        machine.registry.set_string(Tree::Machine32, UBISOFT_KEY + "\\635", "InstallDir", c.install_dir);
        // For the deleted game only the parent "D:\\Games" is added, so a check that settled for
        // an existing parent would list it wrongly.
        if (c.existing_folder != nullptr) machine.files.add_folder(c.existing_folder);

        std::vector<InstalledGame> found = scan_ubisoft(machine);

        // ASSERT ends the test on a wrong count. With EXPECT the lines below would go on to index
        // found[0] in an empty vector.
        ASSERT_EQ(found.size(), c.name ? 1u : 0u);
        if (c.name) {
            EXPECT_EQ(found[0].name, *c.name);
            EXPECT_EQ(found[0].source, "Ubisoft Connect");
            EXPECT_FALSE(found[0].steam_app_id.has_value());
            // recorded_facts is given the place and no platform, so the folder has to be in the
            // place already when the scan ends. The GOG tests use report_facts instead, which goes
            // back to the registry.
            EXPECT_EQ(recorded_facts(found[0].place).install_folder, c.folder);
            EXPECT_TRUE(recorded_facts(found[0].place).executables.empty());
        }
        // The path tested is the value exactly as read, trailing separators and all.
        EXPECT_EQ(machine.files.kind_checks,
                  c.tests_existence ? std::vector<std::string>{c.install_dir} : std::vector<std::string>{});
        // Checked for dropped games as well, because a handle is most easily leaked on a path that
        // gives up early.
        EXPECT_EQ(machine.registry.open_handles(), 0);
    }
}

// Asking about a folder on an unreachable share can block for a long time, so a network path has
// to be recognised from its text and its drive type alone. The price is that such a game is listed
// even when its folder is gone.
TEST(UbisoftGames, AFolderOnAShareIsTakenAsRecordedWithoutTouchingIt) {
    // N: is a network drive, D: a local disk and E: a card reader; nothing is on N: or on the
    // shares, and D:\Games\Gone is gone.
    FakeMachine machine;
    machine.files.add_drive('D', FakeDrive::Fixed);
    machine.files.add_drive('E', FakeDrive::Removable);
    machine.files.add_drive('N', FakeDrive::Network);
    machine.files.add_folder("D:\\Games\\Here");
    machine.files.add_folder("E:\\Games\\Card");
    // The network forms differ in letter case, slash direction and the "\\\\?\\" prefix, and each
    // must be recognised. "\\\\?\\N:\\" is the drive N: and "\\\\?\\UNC\\nas\\games" is the share
    // \\nas\games.
    const std::vector<std::pair<std::string, std::string>> installs = {
        {"1", "N:\\Games\\Network Drive"},
        {"2", "n:/Games/Lower Case Letter/"},
        {"3", "\\\\nas\\games\\Share"},
        {"4", "//nas/games/Forward Share/"},
        {"5", "\\\\?\\UNC\\nas\\games\\Long Share"},
        {"6", "\\\\?\\N:\\Games\\Long Network Drive"},
        {"7", "D:\\Games\\Here"},
        {"8", "D:\\Games\\Gone"},
        {"9", "E:\\Games\\Card"},
    };
    for (const auto& [subkey, install_dir] : installs) {
        machine.registry.set_string(Tree::Machine32, UBISOFT_KEY + "\\" + subkey, "InstallDir", install_dir);
    }
    std::vector<InstalledGame> found = scan_ubisoft(machine);
    // Of the nine installs only "Gone" is dropped: it lies on a fixed disk, where the check is
    // made and fails. The six network ones are listed although none of their folders was added to
    // the fake.
    EXPECT_EQ(names_of(found), (std::vector<std::string>{"Network Drive", "Lower Case Letter", "Share", "Forward Share",
                                                         "Long Share", "Long Network Drive", "Here", "Card"}));
    // Only the folders on the other drives are asked about; no call names a share or N:.
    EXPECT_EQ(machine.files.kind_checks,
              (std::vector<std::string>{"D:\\Games\\Here", "D:\\Games\\Gone", "E:\\Games\\Card"}));
    EXPECT_EQ(machine.files.touched_drives(), "DE");
    // The existence check is the only kind of file access expected; reading, listing or opening
    // anything would fail these three lines.
    EXPECT_TRUE(machine.files.reads.empty());
    EXPECT_TRUE(machine.files.listings.empty());
    EXPECT_TRUE(machine.files.opens.empty());
    ASSERT_EQ(found.size(), 8u);
    // A folder on a mapped network drive is kept for the report, unlike one written as
    // \\nas\games, which the table above expects to give no folder.
    EXPECT_EQ(recorded_facts(found[0].place).install_folder, "N:\\Games\\Network Drive");
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

// Subkeys 1 and 5 are good. Between them stand one that cannot be opened, one whose value is a
// number and one without InstallDir, so reaching "Delta" proves that no failure ends the loop.
TEST(UbisoftGames, SkipsOnlyTheSubkeysThatFail) {
    FakeMachine machine;
    machine.files.add_folder("D:\\Games\\Alpha");
    machine.files.add_folder("D:\\Games\\Delta");
    machine.registry.set_string(Tree::Machine32, UBISOFT_KEY + "\\1", "InstallDir", "D:\\Games\\Alpha");
    machine.registry.set_string(Tree::Machine32, UBISOFT_KEY + "\\2", "InstallDir", "D:\\Games\\Beta");
    machine.registry.deny_open(Tree::Machine32, UBISOFT_KEY + "\\2");
    machine.registry.set_dword(Tree::Machine32, UBISOFT_KEY + "\\3", "InstallDir", 7);
    // The folder exists, so the value's name is the only thing that keeps this subkey out. If any
    // text value were accepted, "Delta" would appear twice.
    machine.registry.set_string(Tree::Machine32, UBISOFT_KEY + "\\4", "Other", "D:\\Games\\Delta");
    // An expandable string counts as text just like a plain one.
    machine.registry.set_string(Tree::Machine32, UBISOFT_KEY + "\\5", "InstallDir", "D:\\Games\\Delta\\",
                                REG_TYPE_EXPAND_SZ);

    EXPECT_EQ(names_of(scan_ubisoft(machine)), (std::vector<std::string>{"Alpha", "Delta"}));
    // The subkeys are opened in the 32-bit view too.
    ASSERT_EQ(machine.registry.open_access.size(), 6u);
    // In a 64-bit process, an open without the 32-bit flag would be served from the 64-bit view of
    // SOFTWARE, where these keys are not looked for.
    for (std::uint32_t access : machine.registry.open_access)
        EXPECT_EQ(access, REG_ACCESS_READ | REG_ACCESS_WOW64_32KEY);
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

// Feeds raw bytes rather than text, to fix how each registry type becomes a name. Text is
// UTF-16LE, two bytes per unit.
TEST(GogGames, GameNameTakenAsRead) {
    struct Case {
        std::uint32_t type;
        // Built with an explicit length, because a plain literal would end at its first NUL.
        // "Game" takes 10 bytes: four letters and the terminator, two bytes each.
        std::string bytes;
        std::optional<std::string> name;
    };
    // In a multi-string the NUL between the parts becomes a line break and the closing ones go, so
    // "a", NUL, "b", NUL, NUL reads as "a\nb". The binary "G\0" would decode to "G", yet it gives
    // no name because the type decides.
    const Case cases[] = {
        {REG_TYPE_SZ, std::string("G\0a\0m\0e\0\0\0", 10), "Game"},
        {REG_TYPE_SZ, std::string(" \0G\0 \0\0\0", 8), " G "},
        {REG_TYPE_SZ, std::string("\0\0", 2), ""},
        {REG_TYPE_SZ, "", ""},
        {REG_TYPE_EXPAND_SZ, std::string("%\0X\0%\0\0\0", 8), "%X%"},
        {REG_TYPE_MULTI_SZ, std::string("a\0\0\0b\0\0\0\0\0", 10), "a\nb"},
        {REG_TYPE_DWORD, std::string("\1\0\0\0", 4), std::nullopt},
        {REG_TYPE_BINARY, std::string("G\0", 2), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", " + std::to_string(c.bytes.size()) + " bytes");
        FakeMachine machine;
        machine.registry.set_raw(Tree::Machine32, GOG_KEY + "\\1207658924", "gameName", c.type, c.bytes);

        std::vector<InstalledGame> found = scan_gog(machine);

        // An optional holding "" still counts as set, so the two empty names expect one game each.
        ASSERT_EQ(found.size(), c.name ? 1u : 0u);
        if (c.name) {
            EXPECT_EQ(found[0].name, *c.name);
            EXPECT_EQ(found[0].source, "GOG");
            EXPECT_FALSE(found[0].steam_app_id.has_value());
        }
        EXPECT_EQ(machine.registry.open_handles(), 0);
    }
}

// The folder comes from path and the executables from exeFile and then exe, each cut down to its
// file name. The same file name is listed once.
TEST(GogGames, FolderAndExecutables) {
    struct Case {
        const char* what;
        // No value leaves the registry value unwritten, while "" writes an empty one. Both must
        // end in no folder or no executable.
        std::optional<std::string> path, exe_file, exe;
        std::optional<std::string> folder;
        std::vector<std::string> executables;
    };
    const std::optional<std::string> none;
    const std::string witcher = "C:\\GOG Games\\The Witcher 3 Wild Hunt GOTY";
    // Names that differ only in case count as one and keep the first spelling: exeFile
    // "Witcher3.exe" followed by exe "...\\witcher3.exe" gives just "Witcher3.exe". An exe that
    // ends in a separator has no file name and adds nothing.
    const Case cases[] = {
        {"as GOG Galaxy writes them",
         witcher,
         "witcher3.exe",
         witcher + "\\bin\\x64\\witcher3.exe",
         witcher,
         {"witcher3.exe"}},
        {"the two differ",
         "D:\\GOG Games\\Baldurs Gate 3",
         "bg3.exe",
         "D:\\GOG Games\\Baldurs Gate 3\\bin\\bg3_dx11.exe",
         "D:\\GOG Games\\Baldurs Gate 3",
         {"bg3.exe", "bg3_dx11.exe"}},
        {"the two differ in case only",
         witcher,
         "Witcher3.exe",
         witcher + "\\bin\\x64\\witcher3.exe",
         witcher,
         {"Witcher3.exe"}},
        {"a DOSBox game",
         "C:\\GOG Games\\Duke Nukem 3D",
         "DOSBox.exe",
         "C:\\GOG Games\\Duke Nukem 3D\\DOSBOX\\DOSBox.exe",
         "C:\\GOG Games\\Duke Nukem 3D",
         {"DOSBox.exe"}},
        {"forward slashes",
         "E:/GOG Games/Cyberpunk 2077/",
         none,
         "E:/GOG Games/Cyberpunk 2077/bin/x64/Cyberpunk2077.exe",
         "E:\\GOG Games\\Cyberpunk 2077",
         {"Cyberpunk2077.exe"}},
        // Each value by itself: a missing folder leaves the executables, and the other way.
        {"no path", none, "witcher3.exe", none, none, {"witcher3.exe"}},
        {"a relative path", "GOG Games\\Witcher", "witcher3.exe", none, none, {"witcher3.exe"}},
        {"only exe", none, none, witcher + "\\bin\\x64\\witcher3.exe", none, {"witcher3.exe"}},
        {"no executables", witcher, none, none, witcher, {}},
        {"empty values", "", "", "", none, {}},
        {"exe names a folder", witcher, none, witcher + "\\bin\\", witcher, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMachine machine;
        const std::string key = GOG_KEY + "\\1207664643";
        machine.registry.set_string(Tree::Machine32, key, "gameName",
                                    "The Witcher 3: Wild Hunt - Game of the Year Edition");
        if (c.path) machine.registry.set_string(Tree::Machine32, key, "path", *c.path);
        if (c.exe_file) machine.registry.set_string(Tree::Machine32, key, "exeFile", *c.exe_file);
        if (c.exe) machine.registry.set_string(Tree::Machine32, key, "exe", *c.exe);

        std::vector<InstalledGame> found = scan_gog(machine);
        ASSERT_EQ(found.size(), 1u);
        // The scan reads the name alone; the rest is read for the report, from the game's key.
        EXPECT_EQ(machine.registry.queried, (Queried{{key, "gameName"}}));

        // Dropping the scan's query leaves only what the report asks for in the list compared
        // below.
        machine.registry.queried.clear();
        const ReportFacts facts = report_facts(machine.platform, found[0].place);
        EXPECT_EQ(facts.install_folder, c.folder);
        EXPECT_EQ(facts.executables, c.executables);
        // All three values are asked for, in this order, even when the case left some unset. The
        // order puts exeFile's name before that of exe.
        EXPECT_EQ(machine.registry.queried, (Queried{{key, "path"}, {key, "exeFile"}, {key, "exe"}}));
        // The list was not cleared, so it covers both phases: the scan opens the list key and the
        // game's subkey, and the report opens the subkey once for all three queries.
        EXPECT_EQ(machine.registry.open_access,
                  std::vector<std::uint32_t>(3, REG_ACCESS_READ | REG_ACCESS_WOW64_32KEY));
        EXPECT_TRUE(machine.files.kind_checks.empty());
        EXPECT_EQ(machine.registry.open_handles(), 0);
    }
}

// A number in path or exeFile costs only that value. The exe value, an expandable string, must
// still give its program.
TEST(GogGames, ValuesOfTheWrongTypeAreLeftOut) {
    FakeMachine machine;
    const std::string key = GOG_KEY + "\\1207664643";
    machine.registry.set_string(Tree::Machine32, key, "gameName", "The Witcher 3");
    machine.registry.set_dword(Tree::Machine32, key, "path", 1);
    machine.registry.set_dword(Tree::Machine32, key, "exeFile", 1);
    machine.registry.set_string(Tree::Machine32, key, "exe", "C:\\GOG Games\\Witcher 3\\witcher3.exe",
                                REG_TYPE_EXPAND_SZ);
    std::vector<InstalledGame> found = scan_gog(machine);
    ASSERT_EQ(found.size(), 1u);
    const ReportFacts facts = report_facts(machine.platform, found[0].place);
    EXPECT_EQ(facts.install_folder, std::nullopt);
    EXPECT_EQ(facts.executables, std::vector<std::string>{"witcher3.exe"});
}

TEST(GogGames, SkipsOnlyTheSubkeysThatFailAndLooksAtNoFolder) {
    FakeMachine machine;
    machine.registry.set_string(Tree::Machine32, GOG_KEY + "\\1", "gameName", "Alpha");
    machine.registry.set_string(Tree::Machine32, GOG_KEY + "\\1", "path", "D:\\GOG\\Alpha");
    machine.registry.set_string(Tree::Machine32, GOG_KEY + "\\2", "gameName", "Beta");
    machine.registry.deny_open(Tree::Machine32, GOG_KEY + "\\2");
    // Registry value names ignore case, so "GAMENAME" has to be found by a query for "gameName".
    machine.registry.set_string(Tree::Machine32, GOG_KEY + "\\3", "GAMENAME", "Gamma");
    machine.registry.set_string(Tree::Machine32, GOG_KEY + "\\4", "name", "Delta");
    // An empty gameName still lists a game, with an empty name. The Ubisoft source differs: there
    // an empty InstallDir lists nothing.
    machine.registry.set_string(Tree::Machine32, GOG_KEY + "\\5", "gameName", "");

    EXPECT_EQ(names_of(scan_gog(machine)), (std::vector<std::string>{"Alpha", "Gamma", ""}));
    // The path of "Alpha" was never added to the fake files, and it is listed all the same.
    EXPECT_TRUE(machine.files.kind_checks.empty());
    ASSERT_EQ(machine.registry.open_access.size(), 6u);
    for (std::uint32_t access : machine.registry.open_access)
        EXPECT_EQ(access, REG_ACCESS_READ | REG_ACCESS_WOW64_32KEY);
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

TEST(UbisoftAndGog, OnlyThe32BitViewIsRead) {
    FakeMachine machine;
    // With the folder present, a read of the wrong tree would list the Ubisoft game, so an empty
    // result cannot come from a failed existence check.
    machine.files.add_folder("D:\\Games\\Some Game");
    machine.registry.set_string(Tree::Machine64, UBISOFT_KEY + "\\1", "InstallDir", "D:\\Games\\Some Game");
    machine.registry.set_string(Tree::Machine64, GOG_KEY + "\\1", "gameName", "Some Game");
    machine.registry.set_string(Tree::CurrentUser, UBISOFT_KEY + "\\1", "InstallDir", "D:\\Games\\Some Game");
    machine.registry.set_string(Tree::CurrentUser, GOG_KEY + "\\1", "gameName", "Some Game");

    EXPECT_TRUE(scan_ubisoft(machine).empty());
    EXPECT_TRUE(scan_gog(machine).empty());
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

// A valid game lies below each refused key, so the empty results come from the refusal. Both
// sources must return normally with nothing added.
TEST(UbisoftAndGog, ListKeyThatCannotBeOpenedEndsTheSource) {
    FakeMachine machine;
    machine.files.add_folder("D:\\Games\\Some Game");
    machine.registry.set_string(Tree::Machine32, UBISOFT_KEY + "\\1", "InstallDir", "D:\\Games\\Some Game");
    machine.registry.set_string(Tree::Machine32, GOG_KEY + "\\1", "gameName", "Some Game");
    machine.registry.deny_open(Tree::Machine32, UBISOFT_KEY);
    machine.registry.deny_open(Tree::Machine32, GOG_KEY);

    EXPECT_TRUE(scan_ubisoft(machine).empty());
    EXPECT_TRUE(scan_gog(machine).empty());
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

} // namespace
