// Tests of the install folder rule and of the executable names that the sources record.
#include "scan/install_folder.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// A path of exactly 32,767 characters, the most a Windows path can hold, ending in `last`.
std::string longest_path(const std::string& last) {
    // The result is always 32,767 characters, provided `last` is far shorter than that. For "Game"
    // the loop adds 163 pieces of 201 characters to the two of "C:", which gives 32,765. The cut
    // then leaves 32,762, and the separator and the four letters fill the rest.
    std::string path = "C:";
    while (path.size() + 1 + last.size() < 32767) path += "\\" + std::string(200, 'a');
    // The loop ends only at or past this length, so the resize cuts or does nothing. If it had to
    // grow the string it would fill it with NULs, and a path holding a NUL is refused.
    path.resize(32767 - 1 - last.size());
    // A cut right after a separator would put two separators before `last`, so that one character
    // becomes a letter and the length stays the same.
    if (path.back() == '\\') path.back() = 'b';
    return path + "\\" + last;
}

// Each row goes through install_folder_of on its own, and no state passes between rows. The rows
// pin both halves of the rule: how an accepted value is rewritten, and which values give no folder
// at all.
TEST(InstallFolder, KeptOnlyAsAnAbsolutePathOnADrive) {
    struct Case {
        const char* what;
        std::string recorded;
        // No value means the text is refused. An empty string would not compare equal to that, so
        // a refusal can't be mistaken for an empty folder.
        std::optional<std::string> kept;
    };
    // Used as it is and with a separator added. The second form has 32,768 characters and is still
    // kept, so the limit applies to the path after trailing separators are gone.
    const std::string longest = longest_path("Game");
    // Some rows depend on the order of the steps. `"C:\Games\X\"` loses its quotes first and then
    // the separator inside them, while a separator after the closing quote leaves the quotes
    // unpaired and the value is refused. In the NUL row the `s` suffix matters: without it the
    // text would end at the NUL, and the plain C:\Games\X would be kept. The long path ending in
    // `..` has the same length as the accepted one, so its length can't be the reason it is
    // refused.
    const Case cases[] = {
        // What the launchers write, normalised.
        {"Epic", "C:\\Program Files\\Epic Games\\Fortnite", "C:\\Program Files\\Epic Games\\Fortnite"},
        {"Ubisoft, forward slashes and two separators", "D:/Games/Some Game//", "D:\\Games\\Some Game"},
        {"Ubisoft, mixed separators", "C:/Program Files (x86)/Ubisoft\\games\\Assassin's Creed Valhalla/",
         "C:\\Program Files (x86)\\Ubisoft\\games\\Assassin's Creed Valhalla"},
        {"Steam, a rooted installdir", "g:/programme/steam/steamapps/common/the binding of isaac",
         "g:\\programme\\steam\\steamapps\\common\\the binding of isaac"},
        {"Uninstall, quoted with a trailing separator", "\"C:\\Games\\X\\\"", "C:\\Games\\X"},
        {"GOG", "C:\\GOG Games\\The Witcher 3 Wild Hunt GOTY", "C:\\GOG Games\\The Witcher 3 Wild Hunt GOTY"},
        {"Xbox content folder", "C:\\XboxGames\\Forza Horizon 5\\Content", "C:\\XboxGames\\Forza Horizon 5\\Content"},
        // A drive's root keeps its one separator.
        {"root", "D:\\", "D:\\"},
        {"root, forward slash", "D:/", "D:\\"},
        {"root, several separators", "D:\\/\\\\", "D:\\"},
        {"root, quoted", "\"D:\\\"", "D:\\"},
        // Inside the path everything but the separators stays as written.
        {"blanks and case", "d:\\Games\\  Spaced Out  ", "d:\\Games\\  Spaced Out  "},
        {"separators doubled inside", "E:\\\\Games\\\\X", "E:\\\\Games\\\\X"},
        {"one dot", "E:\\Games\\.\\X", "E:\\Games\\.\\X"},
        {"dots in names", "E:\\Games\\..Hidden\\X..\\...", "E:\\Games\\..Hidden\\X..\\..."},
        {"other scripts", "E:\\\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\\\xE5\x8E\x9F\xE7\xA5\x9E",
         "E:\\\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\\\xE5\x8E\x9F\xE7\xA5\x9E"},
        {"DEL and C1 characters are allowed in names", "E:\\A\x7F\xC2\x85", "E:\\A\x7F\xC2\x85"},
        {"32,767 characters", longest, longest},
        {"32,767 characters and a separator", longest + "\\", longest},
        // Leaving the folder.
        {"climbing out", "C:\\Games\\..\\..\\Windows", std::nullopt},
        {"climbing out, forward slashes", "C:/Games/../Windows", std::nullopt},
        {"ending in ..", "C:\\Games\\..", std::nullopt},
        {"ending in .. and a separator", "C:\\Games\\..\\", std::nullopt},
        {"right below the root", "C:\\..", std::nullopt},
        {"32,767 characters ending in ..", longest_path(".."), std::nullopt},
        // Relative to something.
        {"empty", "", std::nullopt},
        {"quotes only", "\"\"", std::nullopt},
        {"a folder name", "Some Game", std::nullopt},
        {"relative path", "Games\\Fortnite", std::nullopt},
        {"relative, climbing", "..\\Games", std::nullopt},
        {"dot", ".", std::nullopt},
        {"drive alone", "C:", std::nullopt},
        {"drive-relative", "C:Games\\X", std::nullopt},
        {"rooted on no drive", "\\Games\\X", std::nullopt},
        {"rooted on no drive, forward slash", "/Games/X", std::nullopt},
        // UNC and device paths.
        {"UNC", "\\\\server\\share\\Games", std::nullopt},
        {"UNC, forward slashes", "//server/share/Games", std::nullopt},
        {"long path prefix", "\\\\?\\C:\\Games\\X", std::nullopt},
        {"long UNC prefix", "\\\\?\\UNC\\server\\share\\X", std::nullopt},
        {"device namespace", "\\\\.\\C:\\Games", std::nullopt},
        {"NT object path", "\\??\\C:\\Games", std::nullopt},
        // No drive letter.
        {"digit", "1:\\Games", std::nullopt},
        {"non-ASCII letter", "\xC3\x84:\\Games", std::nullopt},
        {"colon first", ":\\Games", std::nullopt},
        // Quotes on one side only, or not around the whole value.
        {"leading quote only", "\"C:\\Games\\X", std::nullopt},
        {"trailing quote only", "C:\\Games\\X\"", std::nullopt},
        {"separator after the quotes", "\"C:\\Games\\X\"\\", std::nullopt},
        {"blank before the quotes", " \"C:\\Games\\X\"", std::nullopt},
        // Characters no Windows name may hold.
        {"wildcard *", "C:\\Games\\*", std::nullopt},
        {"wildcard ?", "C:\\Games\\X?", std::nullopt},
        {"pipe", "C:\\Games\\a|b", std::nullopt},
        {"angle brackets", "C:\\Games\\<X>", std::nullopt},
        {"stream colon", "C:\\Games\\X:Zone.Identifier", std::nullopt},
        {"escape sequence", "C:\\Games\\Evil\x1B[2J", std::nullopt},
        {"tab", "C:\\Games\\Tab\tX", std::nullopt},
        {"line feed", "C:\\Games\\X\nD:\\Y", std::nullopt},
        {"NUL", "C:\\Games\\X\0Y"s, std::nullopt},
    };
    for (const Case& c : cases) {
        // Puts the row's name into any failure message. The checks below are EXPECTs, so one
        // failing row doesn't hide the rows after it.
        SCOPED_TRACE(c.what);
        const std::optional<std::string> kept = install_folder_of(c.recorded);
        EXPECT_EQ(kept, c.kept);
        // What is kept is kept again unchanged.
        if (kept) {
            // For example, D:/Games/Some Game// becomes D:\Games\Some Game, and that text must
            // come back as it is. The check stands inside the `if` because dereferencing an empty
            // optional is undefined.
            EXPECT_EQ(install_folder_of(*kept), kept);
        }
    }
}

// Both separators count, whichever comes last: in Binaries\Win64/RocketLeague.exe the forward
// slash decides. A text without a separator is its own file name, and one that ends in a separator
// has an empty name.
TEST(FileName, PartAfterTheLastSeparator) {
    EXPECT_EQ(file_name_of("FortniteGame/Binaries/Win64/FortniteLauncher.exe"), "FortniteLauncher.exe");
    EXPECT_EQ(file_name_of("C:\\GOG Games\\The Witcher 3 Wild Hunt GOTY\\bin\\x64\\witcher3.exe"), "witcher3.exe");
    EXPECT_EQ(file_name_of("Binaries\\Win64/RocketLeague.exe"), "RocketLeague.exe");
    EXPECT_EQ(file_name_of("eldenring.exe"), "eldenring.exe");
    EXPECT_EQ(file_name_of("Game\\"), "");
    EXPECT_EQ(file_name_of(""), "");
}

// `count` katakana letters, three UTF-8 bytes each.
std::string kana(std::size_t count) {
    std::string text;
    // Each turn adds one character but three bytes, so kana(255) is 765 bytes long. A limit of 255
    // counted in bytes would wrongly drop it.
    for (std::size_t i = 0; i < count; ++i) text += "\xE3\x82\xB2";
    return text;
}

// Entries are compared by file name without regard to case, but stored as they were given, path
// included. The first of two equal names stays, so the order of the calls decides which spelling
// is kept.
TEST(AddExecutable, OneEntryPerFileName) {
    struct Case {
        const char* what;
        std::vector<std::string> named;
        std::vector<std::string> kept;
    };
    // The three bytes before "art.exe" are the Kelvin sign, U+212A, whose lower case is a plain k,
    // so folding ASCII letters alone would keep both names. That literal is split in two because a
    // hex escape takes in every hex digit after it, and the `a` of "art" is one. The 2,000 letter
    // folder shows that the length limit looks at the file name and not at the whole path.
    const Case cases[] = {
        {"two names", {"witcher3.exe", "REDprelauncher.exe"}, {"witcher3.exe", "REDprelauncher.exe"}},
        {"the same name twice", {"witcher3.exe", "witcher3.exe"}, {"witcher3.exe"}},
        {"names that differ in case, the first kept", {"Witcher3.EXE", "witcher3.exe"}, {"Witcher3.EXE"}},
        {"full lower-case mapping",
         {"\xE2\x84\xAA"
          "art.exe",
          "kart.exe"},
         {"\xE2\x84\xAA"
          "art.exe"}},
        {"a path and its file name",
         {"FortniteGame/Binaries/Win64/FortniteLauncher.exe", "FortniteLauncher.exe"},
         {"FortniteGame/Binaries/Win64/FortniteLauncher.exe"}},
        {"no file name", {"", "Binaries/Win64/", "game.exe"}, {"game.exe"}},
        // 255 characters of three bytes each are the longest a Windows file name can be.
        {"longest file name", {"Game\\" + kana(255)}, {"Game\\" + kana(255)}},
        {"one character more", {kana(256), "game.exe"}, {"game.exe"}},
        {"a long path to a short name", {std::string(2000, 'a') + "/game.exe"}, {std::string(2000, 'a') + "/game.exe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts empty for each row, since names left from an earlier row would count as
        // duplicates or fill up the list.
        std::vector<std::string> executables;
        for (const std::string& named : c.named) add_executable(executables, named);
        EXPECT_EQ(executables, c.kept);
    }
}

// Twenty different names go in, so none is dropped as a duplicate and only the limit can shorten
// the list. The names past the limit are ignored and push out none of the earlier ones.
TEST(AddExecutable, KeepsAtMostSixteen) {
    std::vector<std::string> executables;
    for (int i = 0; i < 20; ++i) add_executable(executables, "tool" + std::to_string(i) + ".exe");
    // An ASSERT, because front() and back() on an empty vector are undefined and the test must
    // stop before them.
    ASSERT_EQ(executables.size(), MAX_SOURCE_EXECUTABLES);
    EXPECT_EQ(executables.front(), "tool0.exe");
    // Counting from tool0, the sixteenth name is tool15, so this also ties the constant to the
    // value 16.
    EXPECT_EQ(executables.back(), "tool15.exe");
}

} // namespace
