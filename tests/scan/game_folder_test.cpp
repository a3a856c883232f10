// Tests of the look at a game's install folder: the shapes games are laid out in, the
// anti-cheat markers, the source-named executables, links, caps and drives, on the in-memory
// machine; and a folder link on the real file system of the host or of Wine.
#include "scan/game_folder.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/real_platform.hpp"
#include "support/fakes.hpp"

#ifndef _WIN32
#include <filesystem>
#include <fstream>
#endif

namespace {

using Texts = std::vector<std::string>;
using Names = std::vector<std::string_view>;

// `relative` under `root`; `root` itself for the empty text.
std::string under(const std::string& root, const std::string& relative) {
    if (relative.empty()) return root;
    return root.back() == '\\' ? root + relative : root + "\\" + relative;
}

// Adds to `files` under `root` each of `paths`: a folder when it ends in '\' (the root itself for
// "\\"), else a file.
void put(FakeFiles& files, const std::string& root, const Texts& paths) {
    for (const std::string& path : paths) {
        if (!path.empty() && path.back() == '\\') {
            files.add_folder(under(root, path.substr(0, path.size() - 1)));
        } else {
            files.add_file(under(root, path), "MZ");
        }
    }
}

// Each of `relative` under `root`.
Texts all_under(const std::string& root, const Texts& relative) {
    Texts paths;
    for (const std::string& path : relative) paths.push_back(under(root, path));
    return paths;
}

// A machine whose fixed drives are C: and D:.
void add_fixed_drives(FakeFiles& files) {
    files.add_drive('C', FakeDrive::Fixed);
    files.add_drive('D', FakeDrive::Fixed);
}

// A game folder as games lay theirs out: where its files are, where its executables are,
// what the look lists and finds in it.
struct Shape {
    const char* what;
    std::string folder;
    Texts files;
    std::string beside_executable; // the folder, relative to `folder`, of the game's executable
    // Relative to `folder`, in the order listed; "*" stands for where the folders of an
    // anti-cheat beside the executable are listed: as soon as they are found.
    Texts listed;
    Texts executables;
};

// An Unreal game with an Engine tree: only the project's and the engine's Binaries\Win64 are
// gone into, never the engine's plugins, content or extras. Both are project folders, Tundra
// by its launcher stub Tundra.exe and Engine by its Binaries, listed before their Binaries.
Shape unreal_shape() {
    Texts files = {
        "Engine\\Binaries\\ThirdParty\\PhysX3\\Win64\\PhysX3_x64.dll",
        "Engine\\Binaries\\Win64\\CrashReportClient.exe",
        "Engine\\Content\\Slate\\Cursor\\invisible.cur",
        "Engine\\Extras\\Redist\\en-us\\UE4PrereqSetup_x64.exe",
    };
    for (int i = 0; i < 40; ++i) {
        files.push_back("Engine\\Plugins\\Plugin" + std::to_string(i) + "\\Binaries\\Win64\\Helper" +
                        std::to_string(i) + ".exe");
    }
    files.insert(files.end(), {
                                  "Tundra\\Binaries\\Win64\\Tundra-Win64-Shipping.exe",
                                  "Tundra\\Binaries\\Win64\\steam_api64.dll",
                                  "Tundra\\Content\\Paks\\Tundra-WindowsNoEditor.pak",
                                  "Tundra.exe",
                              });
    return {"Unreal",
            "C:\\Games\\Tundra",
            files,
            "Tundra\\Binaries\\Win64",
            {"", "Engine", "Tundra", "Engine\\Binaries", "Tundra\\Binaries", "Engine\\Binaries\\Win64",
             "Tundra\\Binaries\\Win64", "*"},
            {"tundra.exe", "crashreportclient.exe", "tundra-win64-shipping.exe"}};
}

// The folders the look lists in `shape` with no anti-cheat in it, in the order listed.
Texts listed_without_marker(const Shape& shape) {
    Texts listed;
    for (const std::string& folder : shape.listed) {
        if (folder != "*") listed.push_back(under(shape.folder, folder));
    }
    return listed;
}

std::vector<Shape> shapes() {
    return {
        unreal_shape(),
        // Unity: the executable in the root, beside its _Data folder.
        {"Unity",
         "D:\\Games\\Pebble Dash",
         {"PebbleDash_Data\\level0", "PebbleDash_Data\\Managed\\Assembly-CSharp.dll",
          "PebbleDash_Data\\Plugins\\x86_64\\steam_api64.dll", "MonoBleedingEdge\\EmbedRuntime\\mono-2.0-bdwgc.dll",
          "MonoBleedingEdge\\etc\\mono\\config", "PebbleDash.exe", "UnityPlayer.dll", "UnityCrashHandler64.exe"},
         "",
         {"", "*", "PebbleDash_Data", "MonoBleedingEdge"},
         {"pebbledash.exe", "unitycrashhandler64.exe"}},
        // FromSoftware: everything in Game.
        {"Game folder",
         "C:\\Games\\ELDEN RING",
         {"Game\\sd\\sd.bdt", "Game\\movie\\00000010.bk2", "Game\\eldenring.exe", "Game\\start_protected_game.exe",
          "Game\\regulation.bin"},
         "Game",
         {"", "Game", "*"},
         {"eldenring.exe", "start_protected_game.exe"}},
        {"bin\\x64",
         "C:\\Games\\Quarry Run",
         {"content\\content0\\texture.cache", "bin\\config\\base\\input.ini", "bin\\x64\\QuarryRun.exe",
          "bin\\x64\\steam_api64.dll"},
         "bin\\x64",
         {"", "bin", "bin\\x64", "*", "content"},
         {"quarryrun.exe"}},
        // The Xbox source gives the Content folder as the game's folder.
        {"Xbox Content",
         "C:\\XboxGames\\Harbor Lights\\Content",
         {"Data\\Maps\\harbor.pak", "HarborLights.exe", "gamelaunchhelper.exe", "MicrosoftGame.config",
          "appxmanifest.xml"},
         "",
         {"", "*", "Data"},
         {"harborlights.exe", "gamelaunchhelper.exe"}},
    };
}

// One anti-cheat's files as the shapes carry them beside the game's executable, and what
// they add to the look there.
struct Marker {
    std::string_view name;
    Texts files;          // relative to the folder of the game's executable
    Texts listed;         // the folders among them the look lists, as soon as it finds them
    Texts listed_in_root; // further folders listed when they sit in the root, after the root's others
    Texts executables;
};

const std::vector<Marker>& markers() {
    static const std::vector<Marker> table = {
        {"Easy Anti-Cheat",
         {"EasyAntiCheat\\EasyAntiCheat_EOS_Setup.exe", "EasyAntiCheat\\Settings.json"},
         {"EasyAntiCheat"},
         {},
         {"easyanticheat_eos_setup.exe"}},
        {"BattlEye", {"BATTLEYE\\beservice_x64.EXE"}, {"BATTLEYE"}, {}, {"beservice_x64.exe"}},
        {"EA anticheat",
         {"__Installer\\EAAntiCheat\\EAAntiCheat.Installer.exe"},
         {"__Installer", "__Installer\\EAAntiCheat"},
         {},
         {"eaanticheat.installer.exe"}},
        {"nProtect GameGuard", {"GameGuard.des"}, {}, {}, {}},
        {"XIGNCODE3", {"x3.xem"}, {}, {}, {}},
        {"PunkBuster", {"pb\\pbsv.dll"}, {"pb"}, {}, {}},
        // Seen by its name: its content tells nothing more.
        {"Anti-Cheat Expert", {"AntiCheatExpert\\ACE-Base.sys"}, {}, {"AntiCheatExpert"}, {}},
        {"NEAC Protect", {"NeacClient.exe"}, {}, {}, {"neacclient.exe"}},
        {"Ricochet", {"Randgrid.sys"}, {}, {}, {}},
        {"miHoYo Protect", {"mhyprot3.sys"}, {}, {}, {}},
        {"EQU8", {"EQU8.dll"}, {}, {}, {}},
        {"Nexon Game Security", {"BlackCall64.aes"}, {}, {}, {}},
        {"AhnLab HackShield", {"HShield\\HSInst.dll"}, {"HShield"}, {}, {}},
        {"AnyBrain", {"anybrainSDK.dll"}, {}, {}, {}},
    };
    return table;
}

TEST(GameFolderLook, EachShapeWithAndWithoutEachMarker) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.what);
        {
            SCOPED_TRACE("no marker");
            FakeFiles files;
            add_fixed_drives(files);
            put(files, shape.folder, shape.files);
            const GameFolderLook look = look_at_game_folder(files, shape.folder, {});
            EXPECT_EQ(look.executables, shape.executables);
            EXPECT_EQ(look.anti_cheats, Names{});
            EXPECT_EQ(files.listings, listed_without_marker(shape));
            EXPECT_EQ(files.reads, Texts{});
            EXPECT_EQ(files.kind_checks, Texts{});
        }
        const std::string beside = under(shape.folder, shape.beside_executable);
        for (const Marker& marker : markers()) {
            SCOPED_TRACE(marker.name);
            FakeFiles files;
            add_fixed_drives(files);
            put(files, shape.folder, shape.files);
            // After the shape's own files, so that what the marker adds comes last.
            put(files, beside, marker.files);
            Texts listed;
            for (const std::string& folder : shape.listed) {
                if (folder != "*") {
                    listed.push_back(under(shape.folder, folder));
                    continue;
                }
                for (const std::string& marker_folder : marker.listed) listed.push_back(under(beside, marker_folder));
            }
            if (shape.beside_executable.empty()) {
                for (const std::string& folder : marker.listed_in_root) listed.push_back(under(beside, folder));
            }
            Texts executables = shape.executables;
            executables.insert(executables.end(), marker.executables.begin(), marker.executables.end());

            const GameFolderLook look = look_at_game_folder(files, shape.folder, {});
            EXPECT_EQ(look.anti_cheats, Names{marker.name});
            EXPECT_EQ(look.executables, executables);
            EXPECT_EQ(files.listings, listed);
            EXPECT_EQ(files.reads, Texts{});
        }
    }
}

TEST(GameFolderLook, MoreShapes) {
    const std::string E_UPPER = "\xC3\x89", E_LOWER = "\xC3\xA9", MOON = "\xE6\x9C\x88", KELVIN = "\xE2\x84\xAA";
    struct Case {
        const char* what;
        std::string folder;
        Texts files;
        Texts listed;
        Texts executables;
    };
    const Case cases[] = {
        {"x64 in the root",
         "C:\\Games\\Lantern",
         {"x64\\Lantern.exe", "x64\\tools\\LanternEditor.exe", "data\\main.pak"},
         {"", "x64", "data"},
         {"lantern.exe"}},
        {"Binaries\\Win64 in the root",
         "C:\\Games\\Drift",
         {"Binaries\\Linux\\Drift", "Binaries\\Win64\\Drift.exe", "Binaries\\Win64\\Sub\\Other.exe"},
         {"", "Binaries", "Binaries\\Win64"},
         {"drift.exe"}},
        // x64 is gone into only in bin, Win64 only in Binaries.
        {"x64 and Win64 elsewhere",
         "C:\\Games\\Kiln",
         {"tools\\x64\\Kiln.exe", "tools\\Win64\\Kiln.exe", "bin\\Win64\\Kiln.exe", "Binaries\\x64\\Kiln.exe"},
         {"", "bin", "Binaries", "tools"},
         {}},
        {"a game in a drive's root",
         "D:\\",
         {"Game\\Ember.exe", "Ember_Data\\level0"},
         {"", "Game", "Ember_Data"},
         {"ember.exe"}},
        {"an empty folder", "C:\\Games\\Empty", {"\\"}, {""}, {}},
        // An executable is a file; its name is lower-cased with the full mapping (the Kelvin
        // sign becomes k) and kept once, wherever it is seen again.
        {"names",
         "C:\\Games\\" + E_UPPER + "clat",
         {E_UPPER + "CLAT.EXE", MOON + ".exe", "setup.exe\\", "readme.exe.txt", "ECLAT.exe", KELVIN + "iln.exe",
          "kiln.exe", "Game\\Eclat.EXE"},
         {"", "Game", "setup.exe"},
         {E_LOWER + "clat.exe", MOON + ".exe", "eclat.exe", "kiln.exe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFiles files;
        add_fixed_drives(files);
        put(files, c.folder, c.files);
        const GameFolderLook look = look_at_game_folder(files, c.folder, {});
        EXPECT_EQ(look.executables, c.executables);
        EXPECT_EQ(look.anti_cheats, Names{});
        EXPECT_EQ(files.listings, all_under(c.folder, c.listed));
        EXPECT_EQ(files.reads, Texts{});
    }
}

TEST(GameFolderLook, WhatIsAndIsNotAMarker) {
    struct Case {
        const char* what;
        Texts files; // in the root of a Unity-shaped game
        Names expected;
    };
    const Case cases[] = {
        {"EasyAntiCheat_Setup.exe", {"EasyAntiCheat\\EasyAntiCheat_Setup.exe"}, {"Easy Anti-Cheat"}},
        {"EasyAntiCheat_x64.dll", {"EasyAntiCheat\\EasyAntiCheat_x64.dll"}, {"Easy Anti-Cheat"}},
        {"either case", {"easyanticheat\\EASYANTICHEAT_X64.DLL"}, {"Easy Anti-Cheat"}},
        {"in a launcher folder", {"launcher\\EasyAntiCheat\\EasyAntiCheat_x64.dll"}, {"Easy Anti-Cheat"}},
        {"Easy Anti-Cheat's file outside its folder", {"EasyAntiCheat_x64.dll"}, {}},
        {"its folder without its files", {"EasyAntiCheat\\Settings.json", "EasyAntiCheat\\Localization\\"}, {}},
        {"its file in another folder", {"Plugins\\EasyAntiCheat_EOS_Setup.exe"}, {}},
        {"BEService.exe", {"BattlEye\\BEService.exe"}, {"BattlEye"}},
        {"BEClient_x64.dll", {"BattlEye\\BEClient_x64.dll"}, {"BattlEye"}},
        {"BattlEye's file outside its folder", {"BEService.exe"}, {}},
        {"EA's launcher anywhere", {"EAAntiCheat.GameServiceLauncher.exe"}, {"EA anticheat"}},
        {"EA's installer in the root", {"EAAntiCheat.Installer.exe"}, {"EA anticheat"}},
        {"EA's installer in __Installer", {"__Installer\\EAAntiCheat.Installer.exe"}, {"EA anticheat"}},
        {"a folder with a marker's name", {"GameGuard.des\\", "Randgrid.sys\\", "x3.xem\\"}, {}},
        {"XIGNCODE3's extension in either case", {"X3.XEM"}, {"XIGNCODE3"}},
        {"an extension after .xem", {"x3.xem.bak"}, {}},
        {"PnkBstrA.exe in pb", {"pb\\PnkBstrA.exe"}, {"PunkBuster"}},
        {"pbsvc.exe anywhere", {"pbsvc.exe"}, {"PunkBuster"}},
        {"a bare pb folder", {"pb\\pbcl.dll", "pb\\htm\\"}, {}},
        {"pbsv.dll outside pb", {"pbsv.dll"}, {}},
        {"AceAntibotClient", {"AceAntibotClient\\"}, {"Anti-Cheat Expert"}},
        {"a file named AntiCheatExpert", {"AntiCheatExpert"}, {}},
        {"NeacSafe64.sys", {"NeacSafe64.sys"}, {"NEAC Protect"}},
        {"mhyprot2.sys", {"mhyprot2.sys"}, {"miHoYo Protect"}},
        {"equ8_conf.json", {"equ8_conf.json"}, {"EQU8"}},
        {"BlackCall.aes", {"BlackCall.aes"}, {"Nexon Game Security"}},
        {"BlackCat64.sys", {"BlackCat64.sys"}, {"Nexon Game Security"}},
        {"HShield in a listed folder", {"bin\\HShield\\HSInst.dll"}, {"AhnLab HackShield"}},
        {"HSInst.dll outside HShield", {"HSInst.dll"}, {}},
        // Only where the look reaches: data is listed, what is below it is not.
        {"markers below the folders listed",
         {"data\\sub\\GameGuard.des", "data\\sub\\EasyAntiCheat\\EasyAntiCheat_x64.dll",
          "data\\sub\\AntiCheatExpert\\"},
         {}},
        {"several, named in the list's order",
         {"BattlEye\\BEClient_x64.dll", "equ8.dll", "EasyAntiCheat\\EasyAntiCheat_x64.dll", "AnyBrainSDK.DLL",
          "__Installer\\EAAntiCheat\\EAAntiCheat.Installer.exe"},
         {"Easy Anti-Cheat", "BattlEye", "EA anticheat", "EQU8", "AnyBrain"}},
        {"one anti-cheat by two markers", {"mhyprot2.sys", "mhyprot3.sys"}, {"miHoYo Protect"}},
    };
    const std::string root = "C:\\Games\\Probe";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFiles files;
        add_fixed_drives(files);
        put(files, root, {"Probe.exe", "Probe_Data\\level0"});
        put(files, root, c.files);
        const GameFolderLook look = look_at_game_folder(files, root, {});
        EXPECT_EQ(look.anti_cheats, c.expected);
        EXPECT_EQ(files.reads, Texts{});
    }
}

TEST(GameFolderLook, FoldersOfTheSourceNamedExecutables) {
    // Retail\Game\Bin is no shape the look knows: only a source's name leads there.
    const std::string root = "C:\\Games\\Fort";
    const Texts tree = {"FortGame\\Binaries\\Win64\\FortLauncher.exe",
                        "Retail\\Game\\Bin\\Main.exe",
                        "Retail\\Game\\Editor.exe",
                        "Retail\\Other\\Other.exe",
                        "Tools\\Tool.exe",
                        "Tools\\bin\\x64\\Deep.exe",
                        "Tools\\bin\\Bin.exe"};
    const Texts plain_listed = {"", "FortGame", "FortGame\\Binaries", "FortGame\\Binaries\\Win64", "Retail", "Tools"};
    const Texts plain_executables = {"fortlauncher.exe", "tool.exe"};
    // The folders of a source-named executable are listed with the project folder (FortGame holds
    // Binaries), before the shapes and the other folders of the root.
    const Texts retail_listed = {"",
                                 "FortGame",
                                 "Retail",
                                 "Retail\\Game",
                                 "Retail\\Game\\Bin",
                                 "FortGame\\Binaries",
                                 "FortGame\\Binaries\\Win64",
                                 "Tools"};
    const Texts retail_executables = {"editor.exe", "main.exe", "fortlauncher.exe", "tool.exe"};
    struct Case {
        const char* what;
        Texts sources;
        Texts listed;
        Texts executables;
    };
    const Case cases[] = {
        {"none", {}, plain_listed, plain_executables},
        {"a file name alone", {"Main.exe"}, plain_listed, plain_executables},
        {"a path in the shapes already", {"FortGame/Binaries/Win64/FortLauncher.exe"}, plain_listed, plain_executables},
        {"a path with '/'", {"Retail/Game/Bin/Main.exe"}, retail_listed, retail_executables},
        {"a path with '\\', in another case", {"retail\\GAME\\bin\\Main.exe"}, retail_listed, retail_executables},
        {"repeated separators", {"Retail//Game\\/Bin/Main.exe"}, retail_listed, retail_executables},
        {"two paths through one folder",
         {"Retail/Game/Editor.exe", "Retail/Game/Bin/Main.exe"},
         retail_listed,
         retail_executables},
        {"a folder that is not there",
         {"Retail/Missing/Main.exe"},
         {"", "FortGame", "Retail", "FortGame\\Binaries", "FortGame\\Binaries\\Win64", "Tools"},
         plain_executables},
        {"a file where a folder is named",
         {"Retail/Game/Editor.exe/Main.exe"},
         {"", "FortGame", "Retail", "Retail\\Game", "FortGame\\Binaries", "FortGame\\Binaries\\Win64", "Tools"},
         {"editor.exe", "fortlauncher.exe", "tool.exe"}},
        // x64 is a shape of the root's bin only.
        {"a folder bin further down",
         {"Tools/bin/Bin.exe"},
         {"", "FortGame", "Tools", "Tools\\bin", "FortGame\\Binaries", "FortGame\\Binaries\\Win64", "Retail"},
         {"tool.exe", "bin.exe", "fortlauncher.exe"}},
        // Nothing that could lead out of the folder is gone into.
        {"a '..' component", {"../Fort/Retail/Game/Bin/Main.exe"}, plain_listed, plain_executables},
        {"a '..' inside", {"Retail/../Retail/Game/Bin/Main.exe"}, plain_listed, plain_executables},
        {"a '..' after folders that are there", {"Retail/Game/../Game/Bin/Main.exe"}, plain_listed, plain_executables},
        {"a '.' component", {"./Retail/Game/Bin/Main.exe"}, plain_listed, plain_executables},
        {"a rooted path", {"\\Retail\\Game\\Bin\\Main.exe"}, plain_listed, plain_executables},
        {"a full path", {"C:\\Games\\Fort\\Retail\\Game\\Bin\\Main.exe"}, plain_listed, plain_executables},
        {"a drive-relative path", {"C:Retail\\Game\\Bin\\Main.exe"}, plain_listed, plain_executables},
        {"the empty text", {""}, plain_listed, plain_executables},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFiles files;
        add_fixed_drives(files);
        put(files, root, tree);
        const GameFolderLook look = look_at_game_folder(files, root, c.sources);
        EXPECT_EQ(files.listings, all_under(root, c.listed));
        EXPECT_EQ(look.executables, c.executables);
        EXPECT_EQ(files.reads, Texts{});
    }
}

TEST(GameFolderLook, NeverGoesThroughAReparsePoint) {
    Shape shape = unreal_shape();
    FakeFiles files;
    add_fixed_drives(files);
    put(files, shape.folder, shape.files);
    // A junction to the game's folder itself, and links where the look would go in: a folder
    // of the root, Game, anti-cheat folders, a source-named folder. What they hold would
    // otherwise be found.
    const Texts links = {"Loop", "Game", "Launcher", "Tundra\\Binaries\\Win64\\BattlEye", "EasyAntiCheat"};
    put(files, shape.folder,
        {"Loop\\Tundra.exe", "Loop\\Tundra\\Binaries\\Win64\\Tundra-Win64-Shipping.exe", "Game\\linked.exe",
         "Launcher\\Start.exe", "Tundra\\Binaries\\Win64\\BattlEye\\BEClient_x64.dll",
         "EasyAntiCheat\\EasyAntiCheat_x64.dll"});
    for (const std::string& link : links) files.make_reparse_point(under(shape.folder, link));
    // A link to a file is a name like any other: it is never opened.
    put(files, shape.folder, {"Shortcut.exe"});
    files.make_reparse_point(under(shape.folder, "Shortcut.exe"));

    const Texts sources = {"Launcher/Start.exe"};
    const GameFolderLook look = look_at_game_folder(files, shape.folder, sources);
    EXPECT_EQ(files.listings, listed_without_marker(shape));
    EXPECT_EQ(look.executables,
              (Texts{"tundra.exe", "shortcut.exe", "crashreportclient.exe", "tundra-win64-shipping.exe"}));
    EXPECT_EQ(look.anti_cheats, Names{});
    EXPECT_EQ(files.reads, Texts{});
    EXPECT_EQ(files.kind_checks, Texts{});
}

TEST(GameFolderLook, NeverGoesThroughALinkOnThePath) {
    // A Steam library moved with a junction or a link, or kept in the cloud, at each level of the
    // path to the game's folder; a second disk mounted in a folder on the way is a drive.
    const std::string folder = "C:\\Library\\steamapps\\common\\Tundra";
    const Texts above = {"C:\\Library", "C:\\Library\\steamapps", "C:\\Library\\steamapps\\common", folder};
    enum What { Link, Junction, Cloud, Volume, Unlistable };
    struct Case {
        const char* what;
        std::string at; // empty: nothing
        What what_is_there;
        std::ptrdiff_t opened; // how many of `above` are opened, from the top
    };
    const Case cases[] = {
        {"nothing", "", Link, 4},
        {"a link at the drive's first level", "C:\\Library", Link, 1},
        {"a junction at the drive's first level", "C:\\Library", Junction, 1},
        {"a cloud folder at the drive's first level", "C:\\Library", Cloud, 1},
        {"a link above", "C:\\Library\\steamapps", Link, 2},
        {"a cloud folder above", "C:\\Library\\steamapps", Cloud, 2},
        {"a junction at the folder's parent", "C:\\Library\\steamapps\\common", Junction, 3},
        {"a link at the folder itself", folder, Link, 4},
        {"a junction at the folder itself", folder, Junction, 4},
        {"the folder itself in the cloud", folder, Cloud, 4},
        // A volume mounted in a folder is a drive: the look goes on through it.
        {"a volume mounted at the drive's first level", "C:\\Library", Volume, 4},
        {"a volume mounted at the folder itself", folder, Volume, 4},
        // A folder above that this user may not list is only gone through.
        {"a folder above that cannot be listed", "C:\\Library\\steamapps", Unlistable, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFiles files;
        add_fixed_drives(files);
        put(files, folder, {"Tundra.exe", "EasyAntiCheat\\EasyAntiCheat_x64.dll"});
        if (!c.at.empty()) {
            switch (c.what_is_there) {
            case Link: files.make_reparse_point(c.at); break;
            case Junction: files.make_junction(c.at); break;
            case Cloud: files.make_recall(c.at); break;
            case Volume: files.make_mounted_volume(c.at); break;
            case Unlistable: files.make_unreadable(c.at); break;
            }
        }
        const GameFolderLook look = look_at_game_folder(files, folder, {});
        // Each is opened itself, the highest first, so that no opening goes through a link.
        Texts opened(above.begin(), above.begin() + c.opened);
        const bool listed = c.at.empty() || c.what_is_there == Volume || c.what_is_there == Unlistable;
        if (listed) opened.push_back(folder + "\\EasyAntiCheat");
        EXPECT_EQ(files.opens, opened);
        if (listed) {
            EXPECT_EQ(files.listings, (Texts{folder, folder + "\\EasyAntiCheat"}));
            EXPECT_EQ(look.executables, Texts{"tundra.exe"});
            EXPECT_EQ(look.anti_cheats, Names{"Easy Anti-Cheat"});
            continue;
        }
        EXPECT_EQ(files.listings, Texts{});
        EXPECT_EQ(look.executables, Texts{});
        EXPECT_EQ(look.anti_cheats, Names{});
    }
    // A game in a drive's root has nothing above it to open.
    FakeFiles files;
    add_fixed_drives(files);
    put(files, "D:\\", {"Game\\Ember.exe"});
    EXPECT_EQ(look_at_game_folder(files, "D:\\", {}).executables, Texts{"ember.exe"});
    EXPECT_EQ(files.opens, (Texts{"D:\\", "D:\\Game"}));
}

TEST(GameFolderLook, WhatAFolderIsComesFromItsOwnOpening) {
    // Folders the root's listing shows plain or as mount points; opening each tells: a junction
    // made since the listing and a junction the listing shows as a mount point are not gone
    // through, a volume mounted there is.
    const std::string root = "C:\\Games\\Tundra";
    FakeFiles files;
    add_fixed_drives(files);
    put(files, root,
        {"Tundra.exe", "EasyAntiCheat\\EasyAntiCheat_x64.dll", "Game\\Game.exe", "BattlEye\\BEClient_x64.dll",
         "Disk\\Binaries\\Win64\\Disk.exe"});
    files.make_junction_after_listing(under(root, "EasyAntiCheat"));
    files.make_junction(under(root, "Game"));
    files.make_mounted_volume(under(root, "Disk"));
    // The listing shows what it can: a mount point for both of those, nothing for the other.
    const std::optional<std::vector<FolderEntry>> entries = files.list_folder(root);
    ASSERT_TRUE(entries.has_value());
    for (const FolderEntry& entry : *entries) {
        SCOPED_TRACE(entry.name);
        const bool mount_point = entry.name == "Game" || entry.name == "Disk";
        EXPECT_EQ(entry.reparse_point, mount_point);
        EXPECT_EQ(entry.mount_point, mount_point);
    }
    files.listings.clear();

    const GameFolderLook look = look_at_game_folder(files, root, {});
    EXPECT_EQ(files.listings, all_under(root, {"", "BattlEye", "Disk", "Disk\\Binaries", "Disk\\Binaries\\Win64"}));
    Texts opened = {"C:\\Games"};
    for (const std::string& folder : all_under(
             root, {"", "EasyAntiCheat", "BattlEye", "Game", "Disk", "Disk\\Binaries", "Disk\\Binaries\\Win64"})) {
        opened.push_back(folder);
    }
    EXPECT_EQ(files.opens, opened);
    EXPECT_EQ(look.executables, (Texts{"tundra.exe", "disk.exe"}));
    EXPECT_EQ(look.anti_cheats, Names{"BattlEye"});
    EXPECT_EQ(files.reads, Texts{});
}

TEST(GameFolderLook, NeverGoesIntoAFolderKeptElsewhere) {
    // Cloud placeholders, whose listing fetches them: Game and an anti-cheat's folder inside, or
    // the game's folder itself. A folder marker is seen by its name all the same.
    const std::string root = "C:\\Users\\Player\\OneDrive\\Games\\Tundra";
    struct Case {
        const char* what;
        Texts kept_elsewhere;
        Texts listed;
        Texts executables;
        Names anti_cheats;
    };
    const Case cases[] = {
        {"none",
         {},
         {"", "EasyAntiCheat", "Game", "AntiCheatExpert"},
         {"tundra.exe", "game.exe"},
         {"Easy Anti-Cheat", "Anti-Cheat Expert"}},
        {"Game and EasyAntiCheat",
         {"Game", "EasyAntiCheat"},
         {"", "AntiCheatExpert"},
         {"tundra.exe"},
         {"Anti-Cheat Expert"}},
        {"the folder marker",
         {"AntiCheatExpert"},
         {"", "EasyAntiCheat", "Game"},
         {"tundra.exe", "game.exe"},
         {"Easy Anti-Cheat", "Anti-Cheat Expert"}},
        {"the game's folder", {""}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFiles files;
        add_fixed_drives(files);
        put(files, root,
            {"Tundra.exe", "Game\\Game.exe", "EasyAntiCheat\\EasyAntiCheat_x64.dll", "AntiCheatExpert\\ACE-Base.sys"});
        for (const std::string& folder : c.kept_elsewhere) files.make_recall(under(root, folder));
        const GameFolderLook look = look_at_game_folder(files, root, {});
        EXPECT_EQ(files.listings, all_under(root, c.listed));
        EXPECT_EQ(look.executables, c.executables);
        EXPECT_EQ(look.anti_cheats, c.anti_cheats);
        EXPECT_EQ(files.reads, Texts{});
    }
}

TEST(GameFolderLook, NoNumberOfOtherFoldersHidesAMarker) {
    // Seventy DLC folders that sort before the anti-cheat's, the shape Game and a source-named
    // folder: the listings go first to the anti-cheat's and the source's folders, then to Game,
    // then to as many DLC folders as are left.
    const std::string root = "C:\\Games\\Expansive";
    FakeFiles files;
    add_fixed_drives(files);
    Texts listed = {root, root + "\\EasyAntiCheat", root + "\\Launcher", root + "\\Game"};
    for (int i = 1; i <= 70; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "DLC%03d", i);
        files.add_file(under(root, std::string(name) + "\\content.pak"), "");
        if (listed.size() < MAX_FOLDERS_LISTED) listed.push_back(under(root, name));
    }
    put(files, root, {"EasyAntiCheat\\EasyAntiCheat_x64.dll", "Game\\Expansive.exe", "Launcher\\Start.exe"});
    const GameFolderLook look = look_at_game_folder(files, root, Texts{"Launcher\\Start.exe"});
    EXPECT_EQ(look.anti_cheats, Names{"Easy Anti-Cheat"});
    EXPECT_EQ(look.executables, (Texts{"start.exe", "expansive.exe"}));
    ASSERT_EQ(files.listings.size(), MAX_FOLDERS_LISTED);
    EXPECT_EQ(files.listings, listed);
}

TEST(GameFolderLook, NoNumberOfOtherFoldersHidesAProjectsAntiCheat) {
    // A Steam game (no source-named executables) with seventy DLC folders that sort before its
    // Unreal project, whose BattlEye sits beside the executable in Binaries\Win64. The project
    // is told by its Binaries, or by its launcher stub in the root; its folders are listed
    // first, then as many DLC folders as are left.
    const std::string root = "C:\\Games\\Battlegrounds";
    const Texts project_listed = {root, root + "\\TslGame", root + "\\TslGame\\Binaries",
                                  root + "\\TslGame\\Binaries\\Win64", root + "\\TslGame\\Binaries\\Win64\\BattlEye"};
    struct Case {
        const char* what;
        bool stub;
    };
    for (const Case& c : {Case{"a project holding Binaries", false}, Case{"a project with its launcher stub", true}}) {
        SCOPED_TRACE(c.what);
        FakeFiles files;
        add_fixed_drives(files);
        Texts listed = project_listed;
        Texts asked; // the folders of the root asked whether they hold Binaries, in order
        for (int i = 1; i <= 70; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "DLC%03d", i);
            files.add_file(under(root, std::string(name) + "\\content.pak"), "");
            if (listed.size() < MAX_FOLDERS_LISTED) listed.push_back(under(root, name));
            asked.push_back(under(root, std::string(name) + "\\Binaries"));
        }
        put(files, root,
            {"TslGame\\Binaries\\Win64\\TslGame.exe", "TslGame\\Binaries\\Win64\\BattlEye\\BEClient_x64.dll",
             "TslGame\\Content\\Paks\\TslGame.pak"});
        if (c.stub) put(files, root, {"TslGame.exe"});
        if (!c.stub) asked.push_back(under(root, "TslGame\\Binaries"));

        const GameFolderLook look = look_at_game_folder(files, root, {});
        EXPECT_EQ(look.anti_cheats, Names{"BattlEye"});
        EXPECT_EQ(look.executables, Texts{"tslgame.exe"});
        ASSERT_EQ(files.listings.size(), MAX_FOLDERS_LISTED);
        EXPECT_EQ(files.listings, listed);
        // Opened: the folder above, then the root and its questions, then each folder listed.
        Texts opened = {"C:\\Games", root};
        opened.insert(opened.end(), asked.begin(), asked.end());
        opened.insert(opened.end(), listed.begin() + 1, listed.end());
        EXPECT_EQ(files.opens, opened);
    }
}

TEST(GameFolderLook, ARootOfManyFoldersAsksAFewOfThemForBinaries) {
    // Past the cap on questions, a folder of the root holding Binaries waits with the others.
    const std::string root = "C:\\Games\\Crowd";
    FakeFiles files;
    add_fixed_drives(files);
    for (std::size_t i = 0; i < MAX_PROJECT_QUESTIONS; ++i) {
        files.add_folder(under(root, "Part" + std::to_string(1000 + i)));
    }
    put(files, root, {"Zeta\\Binaries\\Win64\\BattlEye\\BEClient_x64.dll"});
    const GameFolderLook look = look_at_game_folder(files, root, {});
    EXPECT_EQ(look.anti_cheats, Names{});
    EXPECT_EQ(files.opens.size(), 1 + 1 + MAX_PROJECT_QUESTIONS + (MAX_FOLDERS_LISTED - 1));
}

TEST(GameFolderLook, DepthHasACap) {
    // Fifty levels of folders the look goes into, by the anti-cheat rule and by a source's
    // name, each level holding an executable; Easy Anti-Cheat's marker at the bottom.
    struct Case {
        const char* what;
        std::string folder_name;
        bool named_by_source;
    };
    const Case cases[] = {{"anti-cheat folders", "EasyAntiCheat", false}, {"a source's path", "deeper", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string root = "C:\\Games\\Well";
        FakeFiles files;
        add_fixed_drives(files);
        std::string relative;
        std::string source;
        Texts listed = {root};
        Texts executables;
        for (std::size_t level = 1; level <= 50; ++level) {
            relative += (relative.empty() ? "" : "\\") + c.folder_name;
            source += c.folder_name + "/";
            files.add_file(under(root, relative + "\\level" + std::to_string(level) + ".exe"), "MZ");
            if (level <= MAX_FOLDER_DEPTH) {
                listed.push_back(under(root, relative));
                executables.push_back("level" + std::to_string(level) + ".exe");
            }
        }
        files.add_file(under(root, relative + "\\EasyAntiCheat_x64.dll"), "MZ");
        const Texts sources = {source + "Game.exe"};

        const GameFolderLook look = look_at_game_folder(files, root, c.named_by_source ? sources : Texts{});
        EXPECT_EQ(files.listings, listed);
        EXPECT_EQ(look.executables, executables);
        EXPECT_EQ(look.anti_cheats, Names{});
    }
}

TEST(GameFolderLook, FoldersListedHaveACap) {
    // A thousand folders in the root, each holding an executable.
    const std::string root = "C:\\Games\\Sprawl";
    FakeFiles files;
    add_fixed_drives(files);
    Texts listed = {root};
    Texts executables;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "Part" + std::to_string(1000 + i);
        files.add_file(under(root, name + "\\" + name + ".exe"), "MZ");
        if (listed.size() < MAX_FOLDERS_LISTED) {
            listed.push_back(under(root, name));
            executables.push_back("part" + std::to_string(1000 + i) + ".exe");
        }
    }
    const GameFolderLook look = look_at_game_folder(files, root, {});
    ASSERT_EQ(files.listings.size(), MAX_FOLDERS_LISTED);
    EXPECT_EQ(files.listings, listed);
    EXPECT_EQ(look.executables, executables);
}

TEST(GameFolderLook, EntriesOfAListingHaveACap) {
    // 100,000 executables in the root: the first ones are kept, up to the cap on executables.
    // Entries past the cap on entries are not looked at: neither the marker nor the folder
    // added after them.
    const std::string root = "C:\\Games\\Heap";
    FakeFiles files;
    add_fixed_drives(files);
    Texts first;
    for (int i = 0; i < 100000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "File%06d.exe", i);
        files.add_file(under(root, name), "");
        if (i == 5000) files.add_file(under(root, "equ8.dll"), "");
        if (i == 50000) files.add_file(under(root, "mhyprot2.sys"), "");
        if (first.size() < MAX_EXECUTABLES_SEEN) {
            std::snprintf(name, sizeof name, "file%06d.exe", i);
            first.push_back(name);
        }
    }
    static_assert(5000 < MAX_ENTRIES_PER_LISTING && MAX_ENTRIES_PER_LISTING < 50000);
    files.add_file(under(root, "Game\\Heap.exe"), "");

    const GameFolderLook look = look_at_game_folder(files, root, {});
    EXPECT_EQ(files.listings, Texts{root});
    EXPECT_EQ(look.executables, first);
    EXPECT_EQ(look.anti_cheats, Names{"EQU8"});
}

TEST(GameFolderLook, OnlyAFolderOnAFixedDriveIsTouched) {
    struct Case {
        const char* what;
        std::string folder;
    };
    const Case cases[] = {
        {"a removable drive", "E:\\Games\\Tundra"},
        {"a network drive", "F:\\Games\\Tundra"},
        {"an optical drive", "G:\\Games\\Tundra"},
        {"a drive that is not there", "H:\\Games\\Tundra"},
        // The caller keeps only absolute paths on a drive letter; the look does not go past
        // anything else either.
        {"a UNC path", "\\\\server\\share\\Games\\Tundra"},
        {"a device path", "\\\\?\\C:\\Games\\Tundra"},
        {"a relative path", "Games\\Tundra"},
        {"a drive-relative path", "C:Games\\Tundra"},
        {"a drive alone", "C:"},
        {"the empty text", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFiles files;
        add_fixed_drives(files);
        files.add_drive('E', FakeDrive::Removable);
        files.add_drive('F', FakeDrive::Network);
        files.add_drive('G', FakeDrive::Optical);
        for (const char letter : std::string("CEFGH")) {
            put(files, std::string{letter} + ":\\Games\\Tundra",
                {"Tundra.exe", "EasyAntiCheat\\EasyAntiCheat_x64.dll"});
        }
        put(files, "\\\\server\\share\\Games\\Tundra", {"Tundra.exe"});

        const Texts sources = {"Tundra.exe"};
        const GameFolderLook look = look_at_game_folder(files, c.folder, sources);
        EXPECT_EQ(look.executables, Texts{});
        EXPECT_EQ(look.anti_cheats, Names{});
        EXPECT_EQ(files.listings, Texts{});
        EXPECT_EQ(files.kind_checks, Texts{});
        EXPECT_EQ(files.reads, Texts{});
    }
}

TEST(GameFolderLook, AFolderThatCannotBeListed) {
    struct Case {
        const char* what;
        std::function<void(FakeFiles&)> build;
        Texts opened;
        Texts listed;
        Texts executables;
    };
    const std::string root = "C:\\Games\\Tundra";
    const Case cases[] = {
        // Opened, and seen to be no folder: not listed.
        {"a file in place of the folder", [&](FakeFiles& files) { files.add_file(root, "MZ"); }, {""}, {}, {}},
        // Nothing at the folder above either: the walk down stops there.
        {"nothing there", [](FakeFiles&) {}, {}, {}, {}},
        {"an unreadable folder",
         [&](FakeFiles& files) {
             put(files, root, {"Tundra.exe"});
             files.make_unreadable(root);
         },
         {""},
         {},
         {}},
        {"an unreadable folder inside",
         [&](FakeFiles& files) {
             put(files, root, {"Game\\Tundra.exe", "Tundra Launcher.exe", "bin\\x64\\Tool.exe"});
             files.make_unreadable(under(root, "Game"));
         },
         {"", "Game", "bin", "bin\\x64"},
         {"", "bin", "bin\\x64"},
         {"tundra launcher.exe", "tool.exe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFiles files;
        add_fixed_drives(files);
        c.build(files);
        const GameFolderLook look = look_at_game_folder(files, root, {});
        EXPECT_EQ(look.executables, c.executables);
        EXPECT_EQ(look.anti_cheats, Names{});
        Texts opened = {"C:\\Games"};
        for (const std::string& folder : all_under(root, c.opened)) opened.push_back(folder);
        EXPECT_EQ(files.opens, opened);
        EXPECT_EQ(files.listings, all_under(root, c.listed));
        EXPECT_EQ(files.kind_checks, Texts{}) << "opened at once, not asked for its kind";
        EXPECT_EQ(files.reads, Texts{});
    }
}

TEST(GameFolderLook, DriveLetterInEitherCase) {
    FakeFiles files;
    files.add_drive('C', FakeDrive::Fixed);
    put(files, "C:\\Games\\Tundra", {"Tundra.exe"});
    const GameFolderLook look = look_at_game_folder(files, "c:\\Games\\Tundra", {});
    EXPECT_EQ(look.executables, Texts{"tundra.exe"});
    EXPECT_EQ(files.listings, Texts{"c:\\Games\\Tundra"});
}

TEST(GameFolderLook, FoundInFolderItem) {
    struct Case {
        Names names;
        std::string expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{"Easy Anti-Cheat"}, "Easy Anti-Cheat found in its folder"},
        {{"Easy Anti-Cheat", "BattlEye"}, "Easy Anti-Cheat, BattlEye found in its folder"},
        {{"BattlEye", "EQU8", "AnyBrain"}, "BattlEye, EQU8, AnyBrain found in its folder"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(found_in_folder_item(c.names), c.expected);
    }
}

// The files of `inner` with drive C: standing for the folder `c_drive` of `inner` (the host's
// files have no drive letters), and the folders listed recorded as the look named them.
class DriveCFiles : public Files {
public:
    DriveCFiles(const Files& inner, std::string c_drive) : inner_(inner), c_drive_(std::move(c_drive)) {}

    std::optional<std::vector<FolderEntry>> list_folder(const std::string& path,
                                                        std::size_t most = SIZE_MAX) const override {
        listings.push_back(path);
        std::optional<std::vector<FolderEntry>> entries = inner_.list_folder(inner_path(path), most);
        if (entries) {
            for (FolderEntry& entry : *entries) entry.path = "C:" + entry.path.substr(c_drive_.size());
        }
        return entries;
    }
    FileContent read_file(const std::string& path, std::size_t limit) const override {
        reads.push_back(path);
        return inner_.read_file(inner_path(path), limit);
    }
    PathKind kind(const std::string& path) const override {
        kind_checks.push_back(path);
        return inner_.kind(inner_path(path));
    }
    OpenedFolder open_folder(const std::string& path, ListEntries list, std::size_t most = SIZE_MAX) const override {
        opens.push_back(path);
        OpenedFolder opened = inner_.open_folder(inner_path(path), list, most);
        if (opened.entries) {
            listings.push_back(path);
            for (FolderEntry& entry : *opened.entries) entry.path = "C:" + entry.path.substr(c_drive_.size());
        }
        return opened;
    }
    std::string fixed_drives() const override { return "C"; }
    std::string network_drives() const override { return {}; }

    mutable Texts listings;
    mutable Texts reads;
    mutable Texts kind_checks;
    mutable Texts opens;

private:
    std::string inner_path(const std::string& path) const { return c_drive_ + path.substr(2); }
    const Files& inner_;
    std::string c_drive_;
};

// A game folder holding links (a host symbolic link in either case) to itself and to a
// folder elsewhere that holds an executable and Easy Anti-Cheat's files, made under `c_drive`
// on the host, or by the runner of the Windows tests, which names it in DUSKMERE_LINK_FIXTURE:
//   Elsewhere\eldenring.exe, Elsewhere\EasyAntiCheat\EasyAntiCheat_x64.dll
//   Game Folder\Tundra.exe, Game Folder\Loop -> Game Folder,
//   Game Folder\Game -> Elsewhere, Game Folder\EasyAntiCheat -> Elsewhere\EasyAntiCheat
TEST(GameFolderOnRealFiles, AFolderLinkIsAReparsePointAndIsNotFollowed) {
    const RealPlatform machine;
#ifdef _WIN32
    const std::optional<std::string> fixture = machine.platform().environment.get("DUSKMERE_LINK_FIXTURE");
    ASSERT_TRUE(fixture.has_value()) << "run under tests/e2e/run_unit_tests.py, which makes the links";
    ASSERT_TRUE(fixture->starts_with("C:\\")) << *fixture;
    const std::string c_drive = "C:";
    const std::string base = fixture->substr(2);
#else
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/duskmere-links-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path host_base = pattern;
    struct Remove {
        fs::path path;
        ~Remove() { fs::remove_all(path); }
    } remove{host_base};
    fs::create_directories(host_base / "Elsewhere" / "EasyAntiCheat");
    fs::create_directories(host_base / "Game Folder");
    for (const fs::path& file :
         {fs::path("Elsewhere/eldenring.exe"), fs::path("Elsewhere/EasyAntiCheat/EasyAntiCheat_x64.dll"),
          fs::path("Game Folder/Tundra.exe")}) {
        std::ofstream(host_base / file) << "MZ";
    }
    fs::create_directory_symlink(host_base / "Game Folder", host_base / "Game Folder" / "Loop");
    fs::create_directory_symlink(host_base / "Elsewhere", host_base / "Game Folder" / "Game");
    fs::create_directory_symlink(host_base / "Elsewhere" / "EasyAntiCheat",
                                 host_base / "Game Folder" / "EasyAntiCheat");
    const std::string c_drive = host_base.string();
    const std::string base;
#endif
    const std::string folder = "C:" + base + "\\Game Folder";
    const DriveCFiles files(machine.platform().files, c_drive);

    // The listing says what each link is without following it.
    const std::optional<std::vector<FolderEntry>> entries = files.list_folder(folder);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 4u);
    for (const FolderEntry& entry : *entries) {
        SCOPED_TRACE(entry.name);
        const bool link = entry.name != "Tundra.exe";
        EXPECT_EQ(entry.kind, link ? PathKind::Folder : PathKind::File);
        EXPECT_EQ(entry.reparse_point, link);
    }

    files.listings.clear();
    const GameFolderLook look = look_at_game_folder(files, folder, {});
    EXPECT_EQ(look.executables, Texts{"tundra.exe"});
    EXPECT_EQ(look.anti_cheats, Names{});
    EXPECT_EQ(files.listings, Texts{folder});
    EXPECT_EQ(files.reads, Texts{});
    EXPECT_EQ(files.kind_checks, Texts{});

    // A game's folder that is a link, or lies below one, is not listed at all: what the link
    // leads to holds an executable and Easy Anti-Cheat's files.
    for (const std::string& linked : {folder + "\\Game", folder + "\\Game\\EasyAntiCheat"}) {
        SCOPED_TRACE(linked);
        files.listings.clear();
        const GameFolderLook below = look_at_game_folder(files, linked, {});
        EXPECT_EQ(below.executables, Texts{});
        EXPECT_EQ(below.anti_cheats, Names{});
        EXPECT_EQ(files.listings, Texts{});
    }
}

} // namespace
