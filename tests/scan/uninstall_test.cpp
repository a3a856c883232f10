// Tests of the Uninstall source: which listed programs it keeps, under which label, from which keys.
#include "scan/uninstall.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scan/report_facts.hpp"
#include "support/fake_machine.hpp"
#include "text/utf.hpp"

namespace {

using Tree = FakeRegistry::Tree;

// The same path serves three roots: the 64-bit and 32-bit machine views and the current user. A
// test therefore always names the tree along with it.
const std::string UNINSTALL_KEY = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// A value as the registry stores it, type and bytes apart, so that a table row can hold a number
// where text is expected or the other way round.
struct RawValue {
    std::uint32_t type;
    std::string bytes;
};

// A UTF-8 text as REG_SZ: UTF-16LE with its terminating NUL.
RawValue sz(std::string_view text) {
    std::string bytes;
    // Each unit is stored low byte first: U+00AE becomes the bytes AE 00, and U+2122 becomes 22
    // 21.
    for (char16_t unit : utf8_to_utf16(text)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    // Two zero bytes make one UTF-16 terminator, so even sz("") holds two bytes and is a present
    // but empty value.
    return {REG_TYPE_SZ, bytes + std::string(2, '\0')};
}
// Only the lowest byte is filled, so this holds for values up to 255. Larger numbers need a
// RawValue written out by hand.
RawValue dword(std::uint32_t v) { return {REG_TYPE_DWORD, std::string{static_cast<char>(v), '\0', '\0', '\0'}}; }

// Writes one entry below the Uninstall key of the given tree. An argument without a value leaves
// that registry value out, which is not the same as writing an empty one.
void add_program(FakeMachine& machine, Tree tree, const std::string& subkey,
                 const std::optional<RawValue>& display_name, const std::optional<RawValue>& publisher = std::nullopt,
                 const std::optional<RawValue>& system_component = std::nullopt) {
    const std::string key = UNINSTALL_KEY + "\\" + subkey;
    // Creates the subkey even when no value follows, so that a program without a display name is
    // still there to be enumerated.
    machine.registry.add_key(tree, key);
    if (display_name) machine.registry.set_raw(tree, key, "DisplayName", display_name->type, display_name->bytes);
    if (publisher) machine.registry.set_raw(tree, key, "Publisher", publisher->type, publisher->bytes);
    if (system_component) {
        machine.registry.set_raw(tree, key, "SystemComponent", system_component->type, system_component->bytes);
    }
}

// Runs the Uninstall source alone, so the games returned come from it and in the order it found
// them.
std::vector<InstalledGame> scan(const FakeMachine& machine) { return games_found_by(add_uninstall_games, machine); }

// Each row is one program. The subkey name, SystemComponent and the skip words can each rule it
// out, whatever its publisher; after that a publisher word gives the label, and without one only a
// known game is kept, as "Installed".
TEST(UninstallGames, WhichProgramsAreKeptAndTheirLabels) {
    struct Case {
        // The start of this name alone can rule a program out: "Steam Application" is dropped
        // because it begins with "Steam App". Rows that test something else use the neutral "P".
        const char* subkey;
        std::optional<RawValue> display_name;
        // A publisher that is not text counts as none: with dword(3) the known game keeps the
        // label "Installed".
        std::optional<RawValue> publisher;
        // The type matters as well as the number. A big-endian 00 00 00 01 is a 32-bit 1 and hides
        // the program, while a 64-bit 1 or the text "1" does not.
        std::optional<RawValue> system_component;
        std::optional<std::string> name; // none: not kept
        // Compared only for programs that are kept, so the other rows leave it empty.
        std::string_view label;
    };
    const std::optional<RawValue> none;
    // With this publisher an unknown name is kept as "EA app", so a row that uses it and still
    // expects nothing shows that another rule dropped the program first.
    const RawValue ea = sz("Electronic Arts");
    // Words are compared one by one: "EA-App" splits into "EA" and "App" and matches the skip word
    // "EA app", while "App of EA" has them in the wrong order. The é in "Helper\xc3\xa9" is a
    // letter, so that word is longer than "Helper" and the game stays. Row order settles a
    // publisher with two known words: "Mojang Roblox" gives "Roblox", not "Minecraft".
    const Case cases[] = {
        // Subkey-name prefixes, case-sensitive and only at the start.
        {"Steam App 730", sz("Counter-Strike 2"), none, none, std::nullopt, ""},
        {"Steam Application", sz("Counter-Strike 2"), none, none, std::nullopt, ""},
        {"steam app 730", sz("Counter-Strike 2"), none, none, "Counter-Strike 2", "Installed"},
        {"My Steam App 730", sz("Counter-Strike 2"), none, none, "Counter-Strike 2", "Installed"},
        {"Uplay Install 635", sz("Some EA Game"), ea, none, std::nullopt, ""},
        {"uplay install 635", sz("Some EA Game"), ea, none, "Some EA Game", "EA app"},
        // Only the 32-bit number 1 hides a program.
        {"P", sz("Counter-Strike 2"), none, dword(1), std::nullopt, ""},
        {"P", sz("Some EA Game"), ea, dword(1), std::nullopt, ""},
        {"P", sz("Counter-Strike 2"), none, RawValue{REG_TYPE_DWORD_BIG_ENDIAN, std::string("\0\0\0\1", 4)},
         std::nullopt, ""},
        {"P", sz("Counter-Strike 2"), none, dword(0), "Counter-Strike 2", "Installed"},
        {"P", sz("Counter-Strike 2"), none, dword(2), "Counter-Strike 2", "Installed"},
        {"P", sz("Counter-Strike 2"), none, sz("1"), "Counter-Strike 2", "Installed"},
        {"P", sz("Counter-Strike 2"), none, RawValue{REG_TYPE_QWORD, std::string("\1\0\0\0\0\0\0\0", 8)},
         "Counter-Strike 2", "Installed"},
        // Skip words as whole words of the display name, in any case; a word is a run of letters
        // and digits, so a skip word inside a longer word does not count.
        {"P", sz("Some Game Launcher"), ea, none, std::nullopt, ""},
        {"P", sz("Origins of Nowhere"), ea, none, "Origins of Nowhere", "EA app"},
        {"P", sz("Some Studio Tool"), ea, none, std::nullopt, ""},
        {"P", sz("Visual C++ ReDiStRiBuTaBlE"), sz("Microsoft Studios"), none, std::nullopt, ""},
        {"P", sz("BattlEye Service"), ea, none, std::nullopt, ""},
        {"P", sz("Counter-Strike 2 Uninstaller"), none, none, "Counter-Strike 2 Uninstaller", "Installed"},
        {"P", sz("Counter-Strike 2 (Uninstall)"), none, none, std::nullopt, ""},
        {"P", sz("Some Game Helper\xc3\xa9"), ea, none, "Some Game Helper\xc3\xa9", "EA app"},
        // A skip word of several words matches them one after another, whatever stands between.
        {"P", sz("Some EA-App Tool"), ea, none, std::nullopt, ""},
        {"P", sz("App of EA"), ea, none, "App of EA", "EA app"},
        {"P", sz("Battle net"), sz("Blizzard Entertainment"), none, std::nullopt, ""},
        // Publishers, lower-cased, first row whose word they contain.
        {"P", sz("Some EA Game"), sz("Electronic Arts Inc."), none, "Some EA Game", "EA app"},
        {"P", sz("Some EA Game"), sz("ELECTRONIC ARTS"), none, "Some EA Game", "EA app"},
        {"P", sz("Some Game"), sz("Activision Blizzard"), none, "Some Game", "Battle.net"},
        {"P", sz("Some Game"), sz("Activision Publishing"), none, "Some Game", "Battle.net"},
        {"P", sz("Escape from Tarkov"), sz("Battlestate Games Limited"), none, "Escape from Tarkov", "BSG Launcher"},
        {"P", sz("Roblox Player for player"), sz("Roblox Corporation"), none, "Roblox", "Roblox"},
        {"P", sz("Some Game"), sz("Mojang Roblox"), none, "Roblox", "Roblox"},
        {"P", sz("Anything"), sz("Microsoft Studios"), none, "Anything", "Minecraft"},
        {"P", sz("Minecraft"), sz("Mojang Studios"), none, "Minecraft", "Minecraft"},
        {"P", sz("  Some EA Game "), ea, none, "  Some EA Game ", "EA app"},
        {"P", sz(""), ea, none, "", "EA app"},
        {"P", sz(""), none, none, std::nullopt, ""},
        {"P", sz(""), sz("Valve"), none, std::nullopt, ""},
        // No publisher word: kept only as a known game.
        {"P", sz("Counter-Strike 2"), none, none, "Counter-Strike 2", "Installed"},
        {"P", sz("Counter-Strike 2"), sz("Valve"), none, "Counter-Strike 2", "Installed"},
        {"P", sz("Counter-Strike 2"), dword(3), none, "Counter-Strike 2", "Installed"},
        {"P", sz("Text Editor 7"), none, none, std::nullopt, ""},
        {"P", sz("Text Editor 7"), sz("Arts Electronic"), none, std::nullopt, ""},
        // The display name is required, and must be text.
        {"P", none, ea, none, std::nullopt, ""},
        {"P", dword(1), ea, none, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // Most rows share the subkey "P", so the expected name is added to tell them apart. The
        // display name itself is held as UTF-16 bytes and would print badly.
        SCOPED_TRACE(std::string(c.subkey) + " / " + (c.name ? *c.name : std::string("(not kept)")));
        FakeMachine machine;
        add_program(machine, Tree::Machine64, c.subkey, c.display_name, c.publisher, c.system_component);

        std::vector<InstalledGame> found = scan(machine);

        // Stops the test on a wrong count, since found[0] below needs an element.
        ASSERT_EQ(found.size(), c.name ? 1u : 0u);
        if (c.name) {
            EXPECT_EQ(found[0].name, *c.name);
            EXPECT_EQ(found[0].source, c.label);
            EXPECT_FALSE(found[0].steam_app_id.has_value());
        }
        EXPECT_EQ(machine.registry.open_handles(), 0);
    }
}

// Applies the whole-word rule to complete names. "Origins" is not the word "Origin", so the Dragon
// Age title stays, while the program called just "Origin" goes, although both come from Electronic
// Arts.
TEST(UninstallGames, SkipWordsLeaveGamesWhoseNamesHoldThemInsideWords) {
    // Programs as Windows lists them, with their publishers.
    struct Case {
        const char* display_name;
        const char* publisher;
        std::optional<std::string_view> label; // none: not kept
    };
    // "BsgLauncher" and "Redistributables" are single words, which a whole-word match on
    // "Launcher" or "Redistributable" would miss. They have to be dropped all the same, although
    // their publishers would otherwise get a label.
    const Case cases[] = {
        {"Call of Duty\xc2\xae: Vanguard", "Activision", "Battle.net"},
        {"Dragon Age\xe2\x84\xa2: Origins", "Electronic Arts", "EA app"},
        {"Riot Vanguard", "Riot Games, Inc.", std::nullopt},
        {"Origin", "Electronic Arts, Inc.", std::nullopt},
        {"EA app", "Electronic Arts", std::nullopt},
        {"Battle.net", "Blizzard Entertainment", std::nullopt},
        {"Minecraft Launcher", "Mojang", std::nullopt},
        {"BattlEye Uninstall", "BattlEye Innovations e.K.", std::nullopt},
        {"Microsoft Visual C++ 2015 Redistributable (x64) - 14.0.24215", "Microsoft Corporation", std::nullopt},
        // Launchers and runtimes whose names hold a skip word inside a word of their own.
        {"BsgLauncher", "Battlestate Games", std::nullopt},
        {"Call of Duty Redistributables", "Activision", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display_name);
        FakeMachine machine;
        add_program(machine, Tree::Machine64, "P", sz(c.display_name), sz(c.publisher));

        std::vector<InstalledGame> found = scan(machine);

        ASSERT_EQ(found.size(), c.label ? 1u : 0u);
        if (c.label) {
            // The name has to survive the trip to UTF-16 and back byte for byte: the sign written
            // as C2 AE here is stored as AE 00 and must return as C2 AE.
            EXPECT_EQ(found[0].name, c.display_name);
            EXPECT_EQ(found[0].source, *c.label);
        }
        EXPECT_EQ(machine.registry.open_handles(), 0);
    }
}

// Fixes the order of the roots as 64-bit machine, 32-bit machine, current user, and the access
// flags each one is opened with.
TEST(UninstallGames, RootsInOrderEachInItsOwnView) {
    FakeMachine machine;
    const RawValue ea = sz("Electronic Arts");
    // "B" is added before "A", so the expected order cannot be mistaken for the order of
    // insertion.
    add_program(machine, Tree::Machine64, "B", sz("Beta 64"), ea);
    add_program(machine, Tree::Machine64, "A", sz("Alpha 64"), ea);
    // The same subkey and name in both machine views must come out twice; this source leaves
    // duplicates in its result.
    add_program(machine, Tree::Machine64, "Shared", sz("Shared Game"), ea);
    add_program(machine, Tree::Machine32, "Shared", sz("Shared Game"), ea);
    add_program(machine, Tree::CurrentUser, "U", sz("User Game"), ea);

    std::vector<std::string> names;
    for (const InstalledGame& game : scan(machine)) names.push_back(game.name);

    // Subkeys come in the registry's order; nothing is merged here.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha 64", "Beta 64", "Shared Game", "Shared Game", "User Game"}));
    const std::uint32_t v64 = REG_ACCESS_READ | REG_ACCESS_WOW64_64KEY;
    const std::uint32_t v32 = REG_ACCESS_READ | REG_ACCESS_WOW64_32KEY;
    // One open for each list key and one for each subkey: 1 + 3 in the 64-bit view, 1 + 1 in the
    // 32-bit view and 1 + 1 for the user. The user's keys are opened without a view flag.
    EXPECT_EQ(machine.registry.open_access,
              (std::vector<std::uint32_t>{v64, v64, v64, v64, v32, v32, REG_ACCESS_READ, REG_ACCESS_READ}));
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

// A root without the key must neither end the scan nor cost the games of another root, wherever it
// stands in the order.
TEST(UninstallGames, EachRootReadWhenTheOthersAreMissing) {
    for (Tree tree : {Tree::Machine64, Tree::Machine32, Tree::CurrentUser}) {
        SCOPED_TRACE(static_cast<int>(tree));
        FakeMachine machine;
        // No publisher is given, so the program is kept for its known name alone and the test does
        // not depend on the publisher words.
        add_program(machine, tree, "P", sz("Counter-Strike 2"));
        std::vector<InstalledGame> found = scan(machine);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].name, "Counter-Strike 2");
        EXPECT_EQ(machine.registry.open_handles(), 0);
    }
    // The second half is about a key that exists but refuses to open. It is the first root, so
    // "Dota 2" is found only if the scan goes on to the user's.
    FakeMachine denied;
    add_program(denied, Tree::Machine64, "P", sz("Counter-Strike 2"));
    add_program(denied, Tree::CurrentUser, "P", sz("Dota 2"));
    denied.registry.deny_open(Tree::Machine64, UNINSTALL_KEY);
    std::vector<InstalledGame> found = scan(denied);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Dota 2");
    EXPECT_EQ(denied.registry.open_handles(), 0);
}

// Two kinds of failure in one list: subkey "2" is enumerated but cannot be opened, and subkey "3"
// fails in the enumeration itself.
TEST(UninstallGames, SubkeyThatFailsIsSkippedAndTheRestRead) {
    FakeMachine machine;
    add_program(machine, Tree::Machine64, "1", sz("Counter-Strike 2"));
    add_program(machine, Tree::Machine64, "2", sz("Dota 2"));
    add_program(machine, Tree::Machine64, "3", sz("Escape from Tarkov"));
    add_program(machine, Tree::Machine64, "4", sz("Roblox Player"));
    machine.registry.deny_open(Tree::Machine64, UNINSTALL_KEY + "\\2");
    // The index counts from zero, so 2 stands for the third subkey, "3". The scan has to go on to
    // index 3 instead of taking the error for the end of the list.
    machine.registry.fail_enum(Tree::Machine64, UNINSTALL_KEY, 2);

    std::vector<std::string> names;
    for (const InstalledGame& game : scan(machine)) names.push_back(game.name);

    // "Roblox Player" keeps its own name here because no publisher is set. The fixed name "Roblox"
    // comes with the publisher's word.
    EXPECT_EQ(names, (std::vector<std::string>{"Counter-Strike 2", "Roblox Player"}));
    EXPECT_EQ(machine.registry.open_handles(), 0);
}

// InstallLocation decides whenever it holds text, even text that yields no folder. Only a missing,
// empty or non-text one lets DisplayIcon supply the folder and the executable.
TEST(UninstallGames, FolderFromInstallLocationOrTheIconsProgram) {
    struct Case {
        const char* what;
        std::optional<RawValue> install_location;
        std::optional<RawValue> display_icon;
        // No value means that the report has no folder. The executables are judged apart from it,
        // so a row can expect a program without a folder.
        std::optional<std::string> folder;
        std::vector<std::string> executables;
    };
    const std::optional<RawValue> none;
    const std::vector<std::string> no_executables;
    // Only a comma followed by a number is cut off as an icon index. "C:\\Games\\Hello,
    // World\\hw.exe,0" loses ",0" and keeps the comma in the folder, while "x.exe,zero" keeps its
    // ending, is no .exe and gives nothing. "C:\\Games\\..\\..\\Windows" climbs above the drive's
    // root, so the folder is refused but the file name remains.
    const Case cases[] = {
        // InstallLocation, normalised; the icon is then not looked at.
        {"InstallLocation", sz("C:\\Program Files\\EA Games\\Apex"),
         sz("C:\\Program Files\\EA Games\\Apex\\r5apex.exe,0"), "C:\\Program Files\\EA Games\\Apex", no_executables},
        {"quoted, trailing separator", sz("\"C:\\Battlestate Games\\EFT\\\""), none, "C:\\Battlestate Games\\EFT",
         no_executables},
        {"forward slashes", sz("D:/Games/Some EA Game/"), none, "D:\\Games\\Some EA Game", no_executables},
        {"relative: no folder, and no fallback", sz("."), sz("C:\\Games\\X\\x.exe"), std::nullopt, no_executables},
        {"a share: no folder, and no fallback", sz("\\\\nas\\games\\X"), sz("C:\\Games\\X\\x.exe"), std::nullopt,
         no_executables},
        // Missing or empty: the folder of the .exe that the icon names, and that .exe.
        {"no InstallLocation",
         none,
         sz("C:\\Battlestate Games\\EFT\\EscapeFromTarkov.exe"),
         "C:\\Battlestate Games\\EFT",
         {"EscapeFromTarkov.exe"}},
        {"empty InstallLocation",
         sz(""),
         sz("C:\\Battlestate Games\\EFT\\EscapeFromTarkov.exe"),
         "C:\\Battlestate Games\\EFT",
         {"EscapeFromTarkov.exe"}},
        {"InstallLocation a number", dword(1), sz("C:\\Games\\X\\x.exe"), "C:\\Games\\X", {"x.exe"}},
        {"icon index", none, sz("C:\\Games\\Some EA Game\\game.exe,0"), "C:\\Games\\Some EA Game", {"game.exe"}},
        {"negative icon index",
         none,
         sz("C:\\Games\\Some EA Game\\game.exe,-101"),
         "C:\\Games\\Some EA Game",
         {"game.exe"}},
        {"quoted with an index",
         none,
         sz("\"D:\\Games\\Counter-Strike 2\\cs2.exe\",0"),
         "D:\\Games\\Counter-Strike 2",
         {"cs2.exe"}},
        {"quoted without an index",
         none,
         sz("\"D:\\Games\\Counter-Strike 2\\cs2.exe\""),
         "D:\\Games\\Counter-Strike 2",
         {"cs2.exe"}},
        {"a comma in the folder's name",
         none,
         sz("C:\\Games\\Hello, World\\hw.exe,0"),
         "C:\\Games\\Hello, World",
         {"hw.exe"}},
        {"a comma in the folder's name, no index",
         none,
         sz("C:\\Games\\Hello, World\\hw.exe"),
         "C:\\Games\\Hello, World",
         {"hw.exe"}},
        {"upper-case extension", none, sz("C:\\GAMES\\X\\X.EXE"), "C:\\GAMES\\X", {"X.EXE"}},
        {"forward slashes in the icon", none, sz("E:/Games/X/x.exe"), "E:\\Games\\X", {"x.exe"}},
        {"at a drive's root", none, sz("C:\\game.exe"), "C:\\", {"game.exe"}},
        // The program counts even where its folder does not.
        {"a bare file name", none, sz("game.exe"), std::nullopt, {"game.exe"}},
        {"on a share", none, sz("\\\\nas\\games\\X\\x.exe"), std::nullopt, {"x.exe"}},
        {"climbing out", none, sz("C:\\Games\\..\\..\\Windows\\notepad.exe"), std::nullopt, {"notepad.exe"}},
        // No .exe: nothing.
        {"an icon file", none, sz("C:\\Program Files (x86)\\Overwatch\\Overwatch.ico"), std::nullopt, no_executables},
        {"an icon file with an index", none, sz("C:\\Games\\X\\x.dll,3"), std::nullopt, no_executables},
        {"a folder", none, sz("C:\\Games\\X\\"), std::nullopt, no_executables},
        {"an index after something else", none, sz("C:\\Games\\X\\x.exe,zero"), std::nullopt, no_executables},
        {"only the extension", none, sz(".exe"), std::nullopt, {".exe"}},
        {"no icon", none, none, std::nullopt, no_executables},
        {"icon a number", none, dword(0), std::nullopt, no_executables},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMachine machine;
        // The publisher alone gets the program listed, so every row reaches the report whatever
        // its two folder values hold.
        add_program(machine, Tree::Machine64, "{1B2C3D4E-0000-4000-8000-00AA00BB00CC}", sz("Some EA Game"),
                    sz("Electronic Arts"));
        const std::string key = UNINSTALL_KEY + "\\{1B2C3D4E-0000-4000-8000-00AA00BB00CC}";
        // Written straight to the subkey because add_program handles only the values that the scan
        // reads.
        if (c.install_location) {
            machine.registry.set_raw(Tree::Machine64, key, "InstallLocation", c.install_location->type,
                                     c.install_location->bytes);
        }
        if (c.display_icon) {
            machine.registry.set_raw(Tree::Machine64, key, "DisplayIcon", c.display_icon->type, c.display_icon->bytes);
        }

        std::vector<InstalledGame> found = scan(machine);

        ASSERT_EQ(found.size(), 1u);
        // The place found by the scan leads back to the registry, so the machine must still be
        // alive and hold the same values at this point.
        const ReportFacts facts = report_facts(machine.platform, found[0].place);
        EXPECT_EQ(facts.install_folder, c.folder);
        EXPECT_EQ(facts.executables, c.executables);
        // An Uninstall entry has nothing to fill this field with, so it must stay unset rather
        // than hold an empty text.
        EXPECT_FALSE(facts.epic_namespace.has_value());
        EXPECT_EQ(machine.registry.open_handles(), 0);
    }
}

// The fixed name replaces the display name only. The place still has to lead to the real subkey
// "roblox-player", or the report would find no icon to take the folder from.
TEST(UninstallGames, RobloxKeepsItsFolderUnderItsFixedName) {
    FakeMachine machine;
    const std::string icon =
        "C:\\Users\\Player\\AppData\\Local\\Roblox\\Versions\\version-2a06298afe3947ab\\RobloxPlayerBeta.exe";
    add_program(machine, Tree::CurrentUser, "roblox-player", sz("Roblox Player for player"), sz("Roblox Corporation"));
    machine.registry.set_raw(Tree::CurrentUser, UNINSTALL_KEY + "\\roblox-player", "DisplayIcon", sz(icon).type,
                             sz(icon).bytes);
    std::vector<InstalledGame> found = scan(machine);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Roblox");
    const ReportFacts facts = report_facts(machine.platform, found[0].place);
    // InstallLocation is not set, so the expected folder is the icon's path up to its last
    // backslash, without the backslash itself.
    EXPECT_EQ(facts.install_folder, icon.substr(0, icon.rfind('\\')));
    EXPECT_EQ(facts.executables, std::vector<std::string>{"RobloxPlayerBeta.exe"});
}

// Where a program is installed is read for its report only, never by the scan, and then from
// its own subkey, one query per value.
TEST(UninstallGames, FolderValuesAreReadOnlyForTheReport) {
    FakeMachine machine;
    const int programs = 40;
    for (int i = 0; i < programs; ++i) {
        // Adding i to 1000 keeps four digits for all 40 programs, so the subkeys run from
        // {00001000-...} to {00001039-...}, all different and of equal length.
        const std::string subkey = "{0000" + std::to_string(1000 + i) + "-0000-4000-8000-000000000000}";
        add_program(machine, Tree::Machine64, subkey, sz("Text Editor " + std::to_string(i)), sz("Some Software Ltd"));
        machine.registry.set_raw(Tree::Machine64, UNINSTALL_KEY + "\\" + subkey, "InstallLocation", REG_TYPE_SZ,
                                 sz("C:\\Program Files\\Text Editor").bytes);
        machine.registry.set_raw(Tree::Machine64, UNINSTALL_KEY + "\\" + subkey, "DisplayIcon", REG_TYPE_SZ,
                                 sz("C:\\Program Files\\Text Editor\\editor.exe,0").bytes);
    }
    // Neither the name nor the publisher is a known one, so nothing is kept, although every entry
    // has a folder that could be reported.
    EXPECT_TRUE(scan(machine).empty());
    // "DisplayName" and "Publisher" of each, nothing more.
    EXPECT_EQ(machine.registry.queries, 2 * programs);

    // A kept game: the scan reads "SystemComponent" too, and nothing more; its report then reads
    // "InstallLocation" of its subkey, in the view where it was found, and "DisplayIcon" only
    // without it.
    using Queried = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* what;
        Tree tree;
        bool has_location;
        // The exact queries, in order. InstallLocation is asked for even when it is missing, since
        // that answer is what leads on to DisplayIcon.
        Queried report_queries;
    };
    // The path is the same under all roots, so only the tree remembered with the game can lead the
    // report to the right entry.
    const std::string key = UNINSTALL_KEY + "\\P";
    const Case cases[] = {
        {"with InstallLocation", Tree::Machine64, true, {{key, "InstallLocation"}}},
        {"without", Tree::Machine64, false, {{key, "InstallLocation"}, {key, "DisplayIcon"}}},
        {"in the 32-bit view", Tree::Machine32, true, {{key, "InstallLocation"}}},
        {"the user's", Tree::CurrentUser, false, {{key, "InstallLocation"}, {key, "DisplayIcon"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMachine game;
        add_program(game, c.tree, "P", sz("Some EA Game"), sz("Electronic Arts"));
        if (c.has_location) {
            game.registry.set_raw(c.tree, key, "InstallLocation", REG_TYPE_SZ, sz("C:\\Games\\Some EA Game").bytes);
        }
        // Written in every case, also where InstallLocation is set, so a missing DisplayIcon query
        // shows that the report did not need it rather than that there was nothing to read.
        game.registry.set_raw(c.tree, key, "DisplayIcon", REG_TYPE_SZ, sz("C:\\Games\\Some EA Game\\game.exe").bytes);
        // The same program under another root, which the report must not read instead.
        const Tree other = c.tree == Tree::CurrentUser ? Tree::Machine64 : Tree::CurrentUser;
        // This entry has no DisplayName, so the scan does not list it and the count below stays at
        // 1. A report that read it would show "D:\\Elsewhere" as the folder.
        game.registry.set_raw(other, key, "InstallLocation", REG_TYPE_SZ, sz("D:\\Elsewhere").bytes);

        const std::vector<InstalledGame> found = scan(game);
        ASSERT_EQ(found.size(), 1u);
        // Checks names only, not counts, because the entry under the other root is visited by the
        // scan as well.
        for (const auto& [queried_key, value] : game.registry.queried) {
            EXPECT_TRUE(value == "DisplayName" || value == "Publisher" || value == "SystemComponent") << value;
        }

        // Separates the two phases; without it the scan's queries would stand before those of the
        // report.
        game.registry.queried.clear();
        const ReportFacts facts = report_facts(game.platform, found[0].place);
        // Both ways lead to the same folder: directly from InstallLocation, or from the icon's
        // path without "\\game.exe".
        EXPECT_EQ(facts.install_folder, "C:\\Games\\Some EA Game");
        EXPECT_EQ(game.registry.queried, c.report_queries);
        EXPECT_EQ(game.registry.open_handles(), 0);
    }
}

} // namespace
