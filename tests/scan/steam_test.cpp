// Tests of the app manifest rules and the Steam source.
#include "scan/steam.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_machine.hpp"

namespace {

using Tree = FakeRegistry::Tree;

// The arguments go into the text as they are, so a backslash or quote in them must already be
// escaped as the file format wants. There is no installdir line, so a game read from this text has
// no install folder.
std::string manifest(std::string_view app_id, std::string_view name) {
    std::string text = "\"AppState\"\n{\n\t\"appid\"\t\t\"";
    text += app_id;
    text += "\"\n\t\"name\"\t\t\"";
    text += name;
    text += "\"\n\t\"StateFlags\"\t\t\"4\"\n}\n";
    return text;
}

// A manifest as Steam writes it, with its "installdir" after the name.
std::string manifest(std::string_view app_id, std::string_view name, std::string_view install_dir) {
    std::string text = "\"AppState\"\n{\n\t\"appid\"\t\t\"";
    text += app_id;
    // Puts a full path under another key ahead of installdir, so a reader that took the wrong pair
    // would show up in the folder checks.
    text += "\"\n\t\"universe\"\t\t\"1\"\n\t\"LauncherPath\"\t\t\"C:\\\\Program Files (x86)\\\\Steam\\\\steam.exe\"\n";
    text += "\t\"name\"\t\t\"";
    text += name;
    text += "\"\n\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"";
    text += install_dir;
    text += "\"\n\t\"SizeOnDisk\"\t\t\"36458118413\"\n}\n";
    return text;
}

// The library handed to read_steam_manifest where a row does not bring its own. It has no trailing
// separator, so the expected folders append one.
const std::string LIBRARY = "C:\\Program Files (x86)\\Steam";

// The id is tested through a whole manifest, because a bad one must cost the game and not just
// leave its id empty.
TEST(SteamManifest, AppIds) {
    struct Case {
        const char* id;
        std::optional<std::uint32_t> expected;
    };
    // One leading plus and leading zeros are allowed; signs, spaces and other characters are not.
    // The limit is the value and not the number of digits: 4294967295 passes even when padded to
    // twenty digits, while 4294967296, one past the 32-bit range, is refused rather than wrapped
    // to 0.
    const Case cases[] = {
        {"570", 570},
        {"+570", 570},
        {"0", 0},
        {"000730", 730},
        {"4294967295", 4294967295u},
        {"00000000004294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"++570", std::nullopt},
        {"-570", std::nullopt},
        {"-0", std::nullopt},
        {" 570", std::nullopt},
        {"570 ", std::nullopt},
        {"5 70", std::nullopt},
        {"57a", std::nullopt},
        {"0x1A", std::nullopt},
        {"\xD9\xA5", std::nullopt}, // ARABIC-INDIC DIGIT FIVE
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("appid \"") + c.id + "\"");
        // The name matches no skip rule, so the id alone decides the outcome.
        std::optional<InstalledGame> game = read_steam_manifest(manifest(c.id, "Dota 2"), LIBRARY);
        // A mismatch ends the whole test here, so the rows after it are not run.
        ASSERT_EQ(game.has_value(), c.expected.has_value());
        if (game) {
            EXPECT_EQ(game->steam_app_id, c.expected);
            EXPECT_EQ(game->name, "Dota 2");
            EXPECT_EQ(game->source, "Steam");
        }
    }
}

TEST(SteamManifest, PairsItRelieson) {
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::uint32_t> id;
        // Compared only when a game is expected; the rows without an id leave it empty.
        std::string name;
    };
    // A game needs both an appid and a name, though the name may be empty. The first appid decides
    // even when it is invalid: x followed by 31 gives no game, not game 31. Sections are not
    // looked at, so a nested appid counts as well as one at the top, and a line of three tokens
    // gives no pair.
    const Case cases[] = {
        {"keys in any case", "\"AppID\" \"10\"\n\"NAME\" \"Counter-Strike\"", 10, "Counter-Strike"},
        {"appid only in a nested section", "\"AppState\"\n{\n\"x\"\n{\n\"appid\" \"20\"\n}\n\"name\" \"N\"\n}", 20,
         "N"},
        {"first appid wins", "\"appid\" \"30\"\n\"appid\" \"31\"\n\"name\" \"N\"", 30, "N"},
        {"first appid invalid skips", "\"appid\" \"x\"\n\"appid\" \"31\"\n\"name\" \"N\"", std::nullopt, ""},
        {"first name wins", "\"name\" \"First\"\n\"appid\" \"30\"\n\"name\" \"Second\"", 30, "First"},
        {"name kept as written", "\"appid\" \"40\"\n\"name\" \"  hALF-life 2 \"", 40, "  hALF-life 2 "},
        {"empty name", "\"appid\" \"50\"\n\"name\" \"\"", 50, ""},
        {"no name", "\"appid\" \"60\"\n\"installdir\" \"N\"", std::nullopt, ""},
        {"no appid", "\"name\" \"N\"", std::nullopt, ""},
        {"appid in a line of three", "\"appid\" \"70\" \"x\"\n\"name\" \"N\"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<InstalledGame> game = read_steam_manifest(c.text, LIBRARY);
        ASSERT_EQ(game.has_value(), c.id.has_value());
        if (game) {
            EXPECT_EQ(game->steam_app_id, c.id);
            EXPECT_EQ(game->name, c.name);
        }
    }
}

TEST(SteamManifest, InstallFolderFromTheLibraryAndInstalldir) {
    struct Case {
        const char* what;
        std::string library;
        std::string install_dir; // as written in the file, backslashes doubled
        // Empty when no folder may be recorded; the game itself is still expected.
        std::optional<std::string> folder;
    };
    // A plain installdir is joined as library, steamapps, common, installdir, with slashes turned
    // and trailing separators dropped: D:/SteamLibrary with Apex Legends gives
    // D:\SteamLibrary\steamapps\common\Apex Legends. A rooted value replaces all of that, but only
    // with both a drive and a separator after it, so C:Isaac, \Games\Isaac and a share give no
    // folder.
    const Case cases[] = {
        {"plain folder name", LIBRARY, "Counter-Strike Global Offensive",
         "C:\\Program Files (x86)\\Steam\\steamapps\\common\\Counter-Strike Global Offensive"},
        {"library with a trailing separator", "D:\\SteamLibrary\\", "ELDEN RING",
         "D:\\SteamLibrary\\steamapps\\common\\ELDEN RING"},
        {"library written with forward slashes", "D:/SteamLibrary", "Apex Legends",
         "D:\\SteamLibrary\\steamapps\\common\\Apex Legends"},
        {"installdir with a trailing separator", "E:\\Steam", "dota 2 beta\\\\",
         "E:\\Steam\\steamapps\\common\\dota 2 beta"},
        {"non-ASCII installdir", "E:\\Steam", "\xE5\x8E\x9F\xE7\xA5\x9E",
         "E:\\Steam\\steamapps\\common\\\xE5\x8E\x9F\xE7\xA5\x9E"},
        // A rooted value is the folder itself, whatever the library.
        {"rooted, as seen in the field", LIBRARY, "g:/programme/steam/steamapps/common/the binding of isaac",
         "g:\\programme\\steam\\steamapps\\common\\the binding of isaac"},
        {"rooted with backslashes", LIBRARY, "E:\\\\Games\\\\Isaac\\\\", "E:\\Games\\Isaac"},
        {"rooted on no drive", LIBRARY, "\\\\Games\\\\Isaac", std::nullopt},
        {"rooted on a share", LIBRARY, "\\\\\\\\server\\\\share\\\\Isaac", std::nullopt},
        {"rooted on a drive, relative", LIBRARY, "C:Isaac", std::nullopt},
        // Empty: Steam installs into common itself, which is no game's folder.
        {"empty", LIBRARY, "", std::nullopt},
        {"climbing out of the library", LIBRARY, "..\\\\..\\\\..\\\\Windows", std::nullopt},
        {"relative library", "Steam", "Portal 2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<InstalledGame> game =
            read_steam_manifest(manifest("730", "Counter-Strike 2", c.install_dir), c.library);
        // Holds for the rows without a folder too: an unusable installdir costs the folder, not
        // the game.
        ASSERT_TRUE(game.has_value());
        EXPECT_EQ(recorded_facts(game->place).install_folder, c.folder);
        // A manifest supplies the folder only, so the other recorded facts must stay empty.
        EXPECT_TRUE(recorded_facts(game->place).executables.empty());
        EXPECT_FALSE(recorded_facts(game->place).epic_namespace.has_value());
    }
}

TEST(SteamManifest, FirstInstalldirInAnyCaseAndAnywhere) {
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::string> folder;
    };
    // As with the appid, the first installdir is final. When it is empty, the later x is not used
    // in its place and the game has no folder. The key may also come before the appid and name, so
    // the reader cannot stop as soon as it has those two.
    const Case cases[] = {
        {"no installdir", manifest("570", "Dota 2"), std::nullopt},
        {"before the app id and name", "\"installdir\" \"dota 2 beta\"\n\"appid\" \"570\"\n\"name\" \"Dota 2\"",
         LIBRARY + "\\steamapps\\common\\dota 2 beta"},
        {"key in another case", "\"appid\" \"570\"\n\"name\" \"Dota 2\"\n\"InstallDir\" \"dota 2 beta\"",
         LIBRARY + "\\steamapps\\common\\dota 2 beta"},
        {"first of two", "\"appid\" \"570\"\n\"installdir\" \"first\"\n\"name\" \"Dota 2\"\n\"installdir\" \"second\"",
         LIBRARY + "\\steamapps\\common\\first"},
        {"first of two, the first empty",
         "\"appid\" \"570\"\n\"installdir\" \"\"\n\"name\" \"Dota 2\"\n\"installdir\" \"x\"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<InstalledGame> game = read_steam_manifest(c.text, LIBRARY);
        ASSERT_TRUE(game.has_value());
        EXPECT_EQ(game->name, "Dota 2");
        EXPECT_EQ(recorded_facts(game->place).install_folder, c.folder);
    }
}

// A manifest is dropped when its id is one of the listed tools or its name contains one of the
// words, so most rows trip one rule at a time.
TEST(SteamManifest, SkipRules) {
    struct Case {
        const char* id;
        const char* name;
        bool kept;
    };
    // Ids match exactly: 228980 goes, its neighbour 228981 stays. Words are sought anywhere in the
    // lower-cased name, so Protonic falls to proton. The space before sdk belongs to the word,
    // which keeps SDK Tools, and the single space inside dedicated server keeps the name with two.
    // The Kelvin sign row needs Unicode lower-casing; an ASCII-only one would let it through.
    const Case cases[] = {
        // The six tool ids, whatever their names.
        {"228980", "Counter-Strike 2", false},
        {"1070560", "A Game", false},
        {"1391110", "A Game", false},
        {"1628350", "A Game", false},
        {"1493710", "A Game", false},
        {"431960", "Wallpaper Engine", false},
        {"228981", "A Game", true},
        // The eight words, in any case, also inside longer words.
        {"1", "Steamworks Common Redistributables", false},
        {"2", "Visual C++ REDISTRIBUTABLE", false},
        {"3", "Steam Linux Runtime 3.0 (sniper)", false},
        {"4", "Proton 8.0", false},
        {"5", "Photon Protonic", false},
        {"6", "Dota 2 Dedicated Server", false},
        {"7", "Source SDK Base 2013", false},
        {"8", "Portal 2 - The Final Hours sdk", false},
        {"9", "Celeste Soundtrack", false},
        {"10", "SteamVR", false},
        {"11", "steamvr home", false},
        {"12", "Steamwor\xE2\x84\xAAs", false}, // KELVIN SIGN lowers to k
        {"13", "SDK Tools", true},              // no space before SDK
        {"14", "Dedicated  Server", true},      // two spaces
        {"15", "Sound Track", true},
        {"16", "Counter-Strike 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.name);
        EXPECT_EQ(read_steam_manifest(manifest(c.id, c.name), LIBRARY).has_value(), c.kept);
    }
}

// Stores the path exactly as given, so a test chooses its slashes, letter case and trailing
// separator.
void set_steam_path(FakeMachine& machine, std::string_view path) {
    machine.registry.set_string(Tree::CurrentUser, "Software\\Valve\\Steam", "SteamPath", path);
}

std::vector<InstalledGame> scan(const FakeMachine& machine) { return games_found_by(add_steam_games, machine); }

// Keeps the order of the finds, so comparing the result checks order and count along with the
// names.
std::vector<std::string> names_of(const std::vector<InstalledGame>& games) {
    std::vector<std::string> names;
    for (const InstalledGame& game : games) names.push_back(game.name);
    return names;
}

// Called after a scan, also after one that ended early, to show that the source left no registry
// key open. The count of bad closes is checked as well, because zero open handles alone would not
// reveal a wrong close.
void expect_keys_released(const FakeRegistry& registry) {
    EXPECT_EQ(registry.open_handles(), 0);
    EXPECT_EQ(registry.bad_closes, 0);
}

// The registry and the library list spell the Steam folder differently, c:/program files
// (x86)/steam against C:\Program Files (x86)\Steam. They must still count as one library, or
// Counter-Strike 2 would be found twice.
TEST(SteamSource, TwoLibrariesAndTheSteamFolderListedAgain) {
    FakeMachine machine;
    set_steam_path(machine, "c:/program files (x86)/steam");
    // The pairs are read without regard to sections, so the 730 and 123 pair under apps passes by
    // as well and must not be taken for a library. The second path has its key in capitals, which
    // must match too.
    machine.files.add_file("C:\\Program Files (x86)\\Steam\\steamapps\\libraryfolders.vdf",
                           "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n"
                           "\t\t\"path\"\t\t\"C:\\\\Program Files (x86)\\\\Steam\"\n"
                           "\t\t\"apps\"\n\t\t{\n\t\t\t\"730\"\t\t\"123\"\n\t\t}\n\t}\n"
                           "\t\"1\"\n\t{\n\t\t\"PATH\"\t\t\"D:\\\\SteamLibrary\"\n\t}\n}\n");
    machine.files.add_file("C:\\Program Files (x86)\\Steam\\steamapps\\appmanifest_730.acf",
                           manifest("730", "Counter-Strike 2", "Counter-Strike Global Offensive"));
    // A tool id, so this manifest is read but gives no game, and only three names are expected
    // below.
    machine.files.add_file("C:\\Program Files (x86)\\Steam\\steamapps\\appmanifest_228980.acf",
                           manifest("228980", "Steamworks Common Redistributables"));
    machine.files.add_file("D:\\SteamLibrary\\steamapps\\appmanifest_570.acf",
                           manifest("570", "Dota 2", "dota 2 beta"));
    machine.files.add_file("D:\\SteamLibrary\\steamapps\\appmanifest_1172470.acf",
                           manifest("1172470", "Apex Legends", "Apex Legends"));

    std::vector<InstalledGame> found = scan(machine);
    // The Steam folder's games come first, then those of the listed library, in the order its
    // files are listed. A wrong count stops the test before the indexing below.
    ASSERT_EQ(names_of(found), (std::vector<std::string>{"Counter-Strike 2", "Dota 2", "Apex Legends"}));
    EXPECT_EQ(found[0].steam_app_id, 730u);
    EXPECT_EQ(found[1].steam_app_id, 570u);
    EXPECT_EQ(found[2].steam_app_id, 1172470u);
    // Each in its own library's common folder; the Steam folder as the registry spells it, with
    // its slashes turned.
    EXPECT_EQ(recorded_facts(found[0].place).install_folder,
              "c:\\program files (x86)\\steam\\steamapps\\common\\Counter-Strike Global Offensive");
    EXPECT_EQ(recorded_facts(found[1].place).install_folder, "D:\\SteamLibrary\\steamapps\\common\\dota 2 beta");
    EXPECT_EQ(recorded_facts(found[2].place).install_folder, "D:\\SteamLibrary\\steamapps\\common\\Apex Legends");
    for (const InstalledGame& game : found) EXPECT_EQ(game.source, "Steam");
    // The current user's key, in the default view, for reading only.
    EXPECT_EQ(machine.registry.open_access, std::vector<std::uint32_t>{REG_ACCESS_READ});
    expect_keys_released(machine.registry);
}

TEST(SteamSource, OneFolderWrittenTwoWaysIsTwoLibraries) {
    struct Case {
        const char* what;
        const char* second_path; // as written in the file
        // Equals the number of times the D: library is searched, as it holds a single game.
        std::size_t expected_finds;
    };
    // Paths from the list are compared as text, ignoring only ASCII case. d:\steamlibrary is
    // therefore a repeat and gives 1 find, while a trailing separator or forward slashes make a
    // second library on the same folder, which is searched again and gives 2.
    const Case cases[] = {
        {"same path, other ASCII case", "d:\\\\steamlibrary", 1},
        {"trailing separator", "D:\\\\SteamLibrary\\\\", 2},
        {"forward slashes", "D:/SteamLibrary", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMachine machine;
        set_steam_path(machine, "C:\\Steam");
        // Bare path pairs without the usual sections are enough, since only the pairs matter. The
        // first spelling stays fixed and the second comes from the row.
        machine.files.add_file("C:\\Steam\\steamapps\\libraryfolders.vdf",
                               std::string("\"path\" \"D:\\\\SteamLibrary\"\n\"path\" \"") + c.second_path + "\"\n");
        machine.files.add_file("D:\\SteamLibrary\\steamapps\\appmanifest_570.acf", manifest("570", "Dota 2"));
        EXPECT_EQ(scan(machine).size(), c.expected_finds);
        expect_keys_released(machine.registry);
    }
}

TEST(SteamSource, ManifestFilesAndTheirContent) {
    FakeMachine machine;
    // The trailing separator must not be doubled when steamapps is appended, as the exact paths in
    // the reads below show.
    set_steam_path(machine, "C:\\Steam\\");
    // No libraryfolders.vdf: the Steam folder is still a library.
    const std::string apps = "C:\\Steam\\steamapps\\";
    // File names match in any ASCII case, and the path is later read with the listing's own
    // capitals.
    machine.files.add_file(apps + "AppManifest_10.ACF", manifest("10", "Upper Case File"));
    // Contains .acf but does not end in it, so it must not be read at all; the next two miss the
    // ending and the prefix.
    machine.files.add_file(apps + "appmanifest_20.acf.bak", manifest("20", "Backup"));
    machine.files.add_file(apps + "appmanifest_30.tmp", manifest("30", "Temporary"));
    machine.files.add_file(apps + "manifest_40.acf", manifest("40", "Other Prefix"));
    // A folder with a manifest's name. It is tried like a file, so it appears among the reads, but
    // it gives no game.
    machine.files.add_folder(apps + "appmanifest_50.acf");
    machine.files.add_file(apps + "appmanifest_60.acf", manifest("60", "Unreadable"));
    machine.files.make_unreadable(apps + "appmanifest_60.acf");
    // The byte C3 opens a two-byte sequence that 28 cannot complete, so the text is not valid
    // UTF-8. The whole file is dropped, although its appid line is sound.
    machine.files.add_file(apps + "appmanifest_70.acf", "\"appid\" \"70\"\n\"name\" \"Bad \xC3\x28 UTF-8\"\n");
    machine.files.add_file(apps + "appmanifest_80.acf", manifest("-80", "Bad Id"));
    // An empty name is still a name, hence the empty string among the expected finds.
    machine.files.add_file(apps + "appmanifest_90.acf", manifest("90", ""));
    // Listed after the failures, so finding it shows that a bad manifest does not end the search
    // of its library.
    machine.files.add_file(apps + "appmanifest_100.acf", manifest("100", "Last One"));

    std::vector<InstalledGame> found = scan(machine);
    EXPECT_EQ(names_of(found), (std::vector<std::string>{"Upper Case File", "", "Last One"}));
    // The listing's own path is what is read, and only manifests are read.
    EXPECT_EQ(machine.files.reads,
              (std::vector<std::string>{"C:\\Steam\\steamapps\\libraryfolders.vdf", apps + "AppManifest_10.ACF",
                                        apps + "appmanifest_50.acf", apps + "appmanifest_60.acf",
                                        apps + "appmanifest_70.acf", apps + "appmanifest_80.acf",
                                        apps + "appmanifest_90.acf", apps + "appmanifest_100.acf"}));
    expect_keys_released(machine.registry);
}

TEST(SteamSource, LibrariesThatGiveNothing) {
    FakeMachine machine;
    set_steam_path(machine, "C:\\Steam");
    // The usable library stands last, so the two before it have to be passed over and must not
    // stop the scan.
    machine.files.add_file("C:\\Steam\\steamapps\\libraryfolders.vdf",
                           "\"path\" \"E:\\\\Missing\"\n\"path\" \"F:\\\\FileNotFolder\"\n\"path\" \"G:\\\\Games\"\n");
    // Here steamapps exists but is a file, which cannot be listed.
    machine.files.add_file("F:\\FileNotFolder\\steamapps", "not a folder");
    machine.files.add_file("G:\\Games\\steamapps\\appmanifest_1.acf", manifest("1", "Found"));
    EXPECT_EQ(names_of(scan(machine)), std::vector<std::string>{"Found"});
    expect_keys_released(machine.registry);
}

TEST(SteamSource, LibraryListThatIsNotUtf8IsIgnored) {
    FakeMachine machine;
    set_steam_path(machine, "C:\\Steam");
    // FF cannot occur in UTF-8. It stands on a later line than the path, which is well formed by
    // itself, so the test shows that the list is rejected as a whole and G: is not searched.
    machine.files.add_file("C:\\Steam\\steamapps\\libraryfolders.vdf", "\"path\" \"G:\\\\Games\"\n\"x\" \"\xFF\"\n");
    machine.files.add_file("C:\\Steam\\steamapps\\appmanifest_2.acf", manifest("2", "Home"));
    machine.files.add_file("G:\\Games\\steamapps\\appmanifest_1.acf", manifest("1", "Elsewhere"));
    // Losing the list does not lose the Steam folder, which is known from the registry.
    EXPECT_EQ(names_of(scan(machine)), std::vector<std::string>{"Home"});
    expect_keys_released(machine.registry);
}

TEST(SteamSource, RegistryEntriesMissing) {
    struct Case {
        const char* what;
        // Sets up the registry for the row; the lambdas capture nothing, so they convert to this
        // plain function pointer.
        void (*arrange)(FakeRegistry&);
    };
    const Case cases[] = {
        {"no Steam key", [](FakeRegistry&) {}},
        {"key without SteamPath",
         [](FakeRegistry& r) {
             // The right folder under another value name, which must not be used as a substitute.
             r.set_string(Tree::CurrentUser, "Software\\Valve\\Steam", "InstallPath", "C:\\Steam");
         }},
        {"SteamPath a number",
         [](FakeRegistry& r) { r.set_dword(Tree::CurrentUser, "Software\\Valve\\Steam", "SteamPath", 1); }},
        {"key in HKLM only",
         [](FakeRegistry& r) { r.set_string(Tree::Machine64, "Software\\Valve\\Steam", "SteamPath", "C:\\Steam"); }},
        {"key denied",
         [](FakeRegistry& r) {
             // The value is good, so the refused open below is the only reason for finding
             // nothing.
             r.set_string(Tree::CurrentUser, "Software\\Valve\\Steam", "SteamPath", "C:\\Steam");
             r.deny_open(Tree::CurrentUser, "Software\\Valve\\Steam");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMachine machine;
        c.arrange(machine.registry);
        // A real game in the folder the rows name, so a source that guessed the path or used the
        // wrong entry would find it.
        machine.files.add_file("C:\\Steam\\steamapps\\appmanifest_1.acf", manifest("1", "Game"));
        EXPECT_TRUE(scan(machine).empty());
        // Without a SteamPath there is no folder to start from, so not even the library list may
        // be tried.
        EXPECT_TRUE(machine.files.reads.empty());
        expect_keys_released(machine.registry);
    }
}

TEST(SteamSource, AppendsAfterWhatIsThere) {
    FakeMachine machine;
    set_steam_path(machine, "C:\\Steam");
    machine.files.add_file("C:\\Steam\\steamapps\\appmanifest_1.acf", manifest("1", "Game"));
    std::vector<InstalledGame> found{{"Earlier", std::nullopt, "GOG"}};
    // Called directly rather than through scan, because the list has to hold an entry beforehand.
    // The source must add to its end and leave the earlier entry as it was.
    add_steam_games(machine.platform, found);
    ASSERT_EQ(names_of(found), (std::vector<std::string>{"Earlier", "Game"}));
    EXPECT_EQ(found[0].source, "GOG");
    expect_keys_released(machine.registry);
}

} // namespace
