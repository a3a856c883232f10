// The look at one game's install folder: the executables in the few folders where games keep
// them, and the anti-cheats whose files ship with the game.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

// What the look at one game's install folder found.
struct GameFolderLook {
    // The file names of the .exe files seen, lower-cased with `to_lower_full`, each once, in
    // the order the look found them.
    std::vector<std::string> executables;
    // The names of the anti-cheats whose markers are there, in the order of `FOLDER_ANTI_CHEAT_NAMES`.
    std::vector<std::string_view> anti_cheats;
};

// The anti-cheats the look can tell, in the order it names them.
inline constexpr std::string_view FOLDER_ANTI_CHEAT_NAMES[] = {
    "Easy Anti-Cheat",   "BattlEye",     "EA anticheat", "nProtect GameGuard", "XIGNCODE3", "PunkBuster",
    "Anti-Cheat Expert", "NEAC Protect", "Ricochet",     "miHoYo Protect",     "EQU8",      "Nexon Game Security",
    "AhnLab HackShield", "AnyBrain",
};

// The deepest folder the look lists, counted from the install folder (0). The deepest shape it
// knows is an anti-cheat's own folder beside an Unreal executable,
// `<Project>\Binaries\Win64\__Installer\EAAntiCheat` (5); one level more leaves room for a
// source-named executable a little deeper, and a tree 50 levels deep is cut there.
inline constexpr std::size_t MAX_FOLDER_DEPTH = 6;
// The most folders listed in one look, failed listings included. A big Unreal game lists about
// twenty (the root, each folder of the root, their Binaries and Win64, a few anti-cheat
// folders); each listing costs a fraction of a millisecond under Wine, so 64 stay far below
// the look's budget even when the root holds thousands of folders. They are spent on the
// anti-cheat folders, the source-named ones and the project folders first, then on the
// shapes, then on the other folders of the root, so that no number of those other folders can
// hide a marker kept where games keep theirs.
inline constexpr std::size_t MAX_FOLDERS_LISTED = 64;
// The most folders of the root asked whether they hold a Binaries folder (an Unreal project
// without a launcher stub beside it), each by one question about that folder, in the order the
// root lists them: far more than a game's root holds (seventy DLC folders is a big one). Under
// Wine a question about a name that is not there costs about 0.025 ms, so a root of a
// thousand folders adds some 25 ms to its look; a larger root costs no more, and a project
// folder past the thousandth waits with the other folders of the root.
inline constexpr std::size_t MAX_PROJECT_QUESTIONS = 1000;
// The most entries of one listing the look considers, in the order the system gave them. The
// largest folders it lists in real games (a Unity game's `_Data`, a `bin` of hundreds of
// libraries) hold a few thousand; of a folder of 100,000 files the look's own work covers a
// tenth (the listing itself is made whole by the files).
inline constexpr std::size_t MAX_ENTRIES_PER_LISTING = 10000;
// The most executables kept. Games ship a handful; each one kept is later compared with every
// per-game entry of the companion settings.
inline constexpr std::size_t MAX_EXECUTABLES_SEEN = 256;

// Looks at the install folder `folder` (an absolute Windows path on a drive letter, already
// checked: no `..`, no trailing separator but a drive root's) of a game whose source names
// `source_executables` (paths relative to the folder or bare file names, with '\' or '/').
// First opens each folder above it, from the drive's first level down, none followed: when
// one is a reparse point (a junction, a link; a volume mounted in a folder is none) or kept
// elsewhere (a cloud placeholder, an offline folder), nothing is listed. Then lists the folder
// and, among the entries listings give and never through a reparse point or into a folder kept
// elsewhere, in this order of classes, each breadth first: wherever a listed folder holds
// them, the folders `EasyAntiCheat`, `BattlEye`, `__Installer`, `EAAntiCheat`, `pb` and
// `HShield`, the folders holding the source-named executables, and the project folders of the
// root (the one named as a root-level `<Name>.exe`, and those holding `Binaries`); `Game`,
// `bin`, `bin\x64`, `x64`, `Binaries`, `Binaries\Win64` of the root and `<Project>\Binaries`
// and `<Project>\Binaries\Win64`; every other folder of the root. Each folder listed is opened
// once, not followed, and listed through that opening, which stops at a reparse point or a
// folder kept elsewhere found there. Names are matched ASCII case-blind. A source path that is
// rooted or has a `.` or `..` component names no folder. Reads no file and asks nothing but the
// fixed drives and the openings; a folder that is not on a fixed drive is not touched at all.
// Nothing found for a folder that cannot be listed (missing, a file, unreadable).
GameFolderLook look_at_game_folder(const Files& files, const std::string& folder,
                                   std::span<const std::string> source_executables);

// The details line's item for anti-cheats found by the look: `names` joined with ", " followed
// by " found in its folder"; empty when `names` is empty.
std::string found_in_folder_item(std::span<const std::string_view> names);
