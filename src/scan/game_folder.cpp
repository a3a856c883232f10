// The look at one game's install folder.
#include "scan/game_folder.hpp"

#include <algorithm>
#include <deque>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/lower_case.hpp"

namespace {

// The anti-cheats, in the order of FOLDER_ANTI_CHEAT_NAMES.
enum AntiCheat : std::size_t {
    EasyAntiCheat,
    BattlEye,
    EaAntiCheat,
    GameGuard,
    Xigncode,
    PunkBuster,
    AntiCheatExpert,
    NeacProtect,
    Ricochet,
    MihoyoProtect,
    Equ8,
    NexonGameSecurity,
    HackShield,
    AnyBrain,
    ANTI_CHEAT_COUNT,
};
static_assert(std::size(FOLDER_ANTI_CHEAT_NAMES) == ANTI_CHEAT_COUNT);

// A file that says an anti-cheat ships with the game: anywhere the look reaches, or only in a
// folder of the given name. Single generic names are left out: unrelated games ship them.
struct FileMarker {
    std::string_view file;
    std::string_view folder; // empty: in any folder the look lists
    AntiCheat anti_cheat;
};

constexpr FileMarker FILE_MARKERS[] = {
    {"EasyAntiCheat_Setup.exe", "EasyAntiCheat", EasyAntiCheat},
    {"EasyAntiCheat_EOS_Setup.exe", "EasyAntiCheat", EasyAntiCheat},
    {"EasyAntiCheat_x64.dll", "EasyAntiCheat", EasyAntiCheat},
    {"BEService.exe", "BattlEye", BattlEye},
    {"BEService_x64.exe", "BattlEye", BattlEye},
    {"BEClient_x64.dll", "BattlEye", BattlEye},
    {"EAAntiCheat.Installer.exe", "", EaAntiCheat},
    {"EAAntiCheat.GameServiceLauncher.exe", "", EaAntiCheat},
    {"GameGuard.des", "", GameGuard},
    // A bare pb folder is too common a name to tell PunkBuster by.
    {"pbsv.dll", "pb", PunkBuster},
    {"PnkBstrA.exe", "pb", PunkBuster},
    {"pbsvc.exe", "", PunkBuster},
    {"NeacSafe64.sys", "", NeacProtect},
    {"NeacClient.exe", "", NeacProtect},
    {"Randgrid.sys", "", Ricochet},
    {"mhyprot2.sys", "", MihoyoProtect},
    {"mhyprot3.sys", "", MihoyoProtect},
    {"equ8_conf.json", "", Equ8},
    {"equ8.dll", "", Equ8},
    {"BlackCall.aes", "", NexonGameSecurity},
    {"BlackCall64.aes", "", NexonGameSecurity},
    {"BlackCat64.sys", "", NexonGameSecurity},
    {"HSInst.dll", "HShield", HackShield},
    {"anybrainSDK.dll", "", AnyBrain},
};

// XIGNCODE3 names its files by the game; they share the extension.
constexpr std::string_view XIGNCODE_EXTENSION = ".xem";

// Folders whose presence alone is the marker.
struct FolderMarker {
    std::string_view folder;
    AntiCheat anti_cheat;
};

constexpr FolderMarker FOLDER_MARKERS[] = {
    {"AntiCheatExpert", AntiCheatExpert},
    {"AceAntibotClient", AntiCheatExpert},
};

// Folders listed wherever a listed folder holds them: the markers of FILE_MARKERS that must be
// in a folder of their own are found there, and EA's installer one level further down.
constexpr std::string_view ANTI_CHEAT_FOLDERS[] = {"EasyAntiCheat", "BattlEye", "__Installer",
                                                   "EAAntiCheat",   "pb",       "HShield"};

constexpr std::string_view EXE_EXTENSION = ".exe";
constexpr std::string_view BINARIES_FOLDER = "Binaries";
constexpr std::string_view WIN64_FOLDER = "Win64";
constexpr std::string_view BIN_FOLDER = "bin";
constexpr std::string_view X64_FOLDER = "x64";

bool ends_with_ascii_ci(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && equals_ascii_ci(text.substr(text.size() - suffix.size()), suffix);
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_anti_cheat_folder(std::string_view name) {
    return std::any_of(std::begin(ANTI_CHEAT_FOLDERS), std::end(ANTI_CHEAT_FOLDERS),
                       [name](std::string_view folder) { return equals_ascii_ci(name, folder); });
}

constexpr std::string_view GAME_FOLDER = "Game";

// The classes of folders the look lists, in the order their listings are spent: all the
// folders of one class waiting to be listed go before any of the next, each class in the order
// the folders were found (breadth first). The places where games keep their anti-cheats (an
// anti-cheat's own folder, the folders of the executables, a project's Binaries) come in the
// first two classes, so that no number of folders of the last class, however they sort, can
// use up the listings before them.
enum Priority : std::size_t {
    // The anti-cheat folders, those holding source-named executables, and the project folders
    // of the root: the one named as a root-level <Name>.exe (the Unreal launcher stub) and
    // those holding Binaries.
    MarkerFolders,
    // Game, bin, bin\x64, x64, Binaries and Binaries\Win64 in the root, and
    // <Project>\Binaries and <Project>\Binaries\Win64.
    Shapes,
    // Every other folder of the root: a Unity game's data, a DLC, ...
    RootFolders,
    PRIORITY_COUNT,
};

// The class in which the look lists the folder `child` of the folder `name` at `depth`; none
// when it does not go into it. `named_by_source`: a source-named executable lies below it.
// `project`: `child` is in the root and is named as a root-level executable or holds Binaries.
std::optional<Priority> priority_of(std::size_t depth, std::string_view name, std::string_view child,
                                    bool named_by_source, bool project) {
    if (named_by_source || is_anti_cheat_folder(child)) return MarkerFolders;
    if (depth == 0) {
        for (std::string_view shape : {GAME_FOLDER, BIN_FOLDER, X64_FOLDER, BINARIES_FOLDER}) {
            if (equals_ascii_ci(child, shape)) return Shapes;
        }
        return project ? MarkerFolders : RootFolders;
    }
    if (depth == 1 && equals_ascii_ci(child, BINARIES_FOLDER)) return Shapes;
    if (depth == 1 && equals_ascii_ci(name, BIN_FOLDER) && equals_ascii_ci(child, X64_FOLDER)) return Shapes;
    // Binaries\Win64 at the root, and <Project>\Binaries\Win64.
    if (depth <= 2 && equals_ascii_ci(name, BINARIES_FOLDER) && equals_ascii_ci(child, WIN64_FOLDER)) return Shapes;
    return std::nullopt;
}

// The names, ASCII lower-cased and without ".exe", of the executables among the root's listing
// `entries`: the launcher stubs an Unreal game keeps beside its project folder.
std::set<std::string> launcher_stubs(const std::vector<FolderEntry>& entries) {
    std::set<std::string> stubs;
    for (const FolderEntry& entry : entries) {
        if (entry.kind == PathKind::File && ends_with_ascii_ci(entry.name, EXE_EXTENSION)) {
            stubs.insert(ascii_lower(std::string_view(entry.name).substr(0, entry.name.size() - EXE_EXTENSION.size())));
        }
    }
    return stubs;
}

// Whether a walk may go into a folder whose opening or listing entry says `attributes`: no
// reparse point (what a junction or a link leads to may lie anywhere) and nothing kept
// elsewhere (a placeholder's content is fetched when it is listed).
bool may_enter(const PathAttributes& attributes) {
    return attributes.kind == PathKind::Folder && !attributes.reparse_point && !attributes.recall;
}

// The folders of `path` (relative to the game's folder, '\' or '/' between names) above its
// last name; none when it is rooted, names a drive or has a "." or ".." component, which
// could lead out of the game's folder.
std::optional<std::vector<std::string_view>> relative_folders(std::string_view path) {
    if (path.empty() || is_separator(path.front())) return std::nullopt;
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const std::size_t cut = std::min(path.find_first_of("\\/"), path.size());
        const std::string_view name = path.substr(0, cut);
        path.remove_prefix(std::min(cut + 1, path.size()));
        if (name.empty()) continue;
        if (name == "." || name == ".." || name.find(':') != std::string_view::npos) return std::nullopt;
        names.push_back(name);
    }
    if (!names.empty()) names.pop_back();
    return names;
}

// Whether `folder` starts with "X:\" for a letter X among the fixed drives `fixed`.
bool on_fixed_drive(std::string_view folder, std::string_view fixed) {
    if (folder.size() < 3 || folder[1] != ':' || !is_separator(folder[2])) return false;
    char letter = folder[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    return letter >= 'A' && letter <= 'Z' && fixed.find(letter) != std::string_view::npos;
}

// Whether the look may list `folder`: no folder above it, from the drive's first level down, is
// a reparse point (a junction or a link can lead to another disk or a share, and a walk must
// not go through one anywhere on the path; a volume mounted in a folder is a drive, and no
// link) or kept elsewhere (a cloud folder above fetches what is resolved inside it). Each is
// opened without being followed, the highest first, so that no opening goes through a link
// found above. The drive's root is no link; the folder itself is opened when it is listed.
bool may_go_down_to(const Files& files, std::string_view folder) {
    for (std::size_t at = 3; at < folder.size(); ++at) {
        if (!is_separator(folder[at]) || is_separator(folder[at - 1])) continue;
        const OpenedFolder above = files.open_folder(std::string(folder.substr(0, at)), ListEntries::No);
        if (!above.attributes || !may_enter(*above.attributes)) return false;
    }
    return true;
}

class Look {
public:
    Look(const Files& files, std::vector<std::vector<std::string_view>> source_folders)
        : files_(files), source_folders_(std::move(source_folders)) {}

    // Lists the game's folder `folder` and then, class by class, the folders the look goes
    // into, until none is left or the listings are spent.
    void run(const std::string& folder, std::vector<std::size_t> sources) {
        waiting_[MarkerFolders].push_back({folder, "", 0, std::move(sources)});
        while (listed_ < MAX_FOLDERS_LISTED) {
            auto next = std::find_if(std::begin(waiting_), std::end(waiting_),
                                     [](const std::deque<Waiting>& queue) { return !queue.empty(); });
            if (next == std::end(waiting_)) break;
            Waiting folder_to_list = std::move(next->front());
            next->pop_front();
            visit(folder_to_list);
        }
    }

    GameFolderLook result() && {
        GameFolderLook look;
        look.executables = std::move(executables_);
        for (std::size_t i = 0; i < ANTI_CHEAT_COUNT; ++i) {
            if (found_[i]) look.anti_cheats.push_back(FOLDER_ANTI_CHEAT_NAMES[i]);
        }
        return look;
    }

private:
    // A folder found and not yet listed: its path, its name (the game's folder counts as
    // unnamed: its own name says nothing about what it holds), how many levels below the
    // game's folder it is, and the source folders whose first `depth` names lead here.
    struct Waiting {
        std::string path;
        std::string name;
        std::size_t depth = 0;
        std::vector<std::size_t> sources;
    };

    void visit(const Waiting& folder) {
        ++listed_;
        // Opened once, not followed, and listed through that opening: a junction made in the
        // folder's place since its parent was listed is seen there. A folder of a hundred
        // thousand files costs no more than its first entries.
        const OpenedFolder opened = files_.open_folder(folder.path, ListEntries::Yes, MAX_ENTRIES_PER_LISTING);
        if (!opened.entries) return;
        const std::vector<FolderEntry>& entries = *opened.entries;
        for (const FolderEntry& entry : entries) note(entry, folder.name);
        if (folder.depth == MAX_FOLDER_DEPTH) return;
        const std::set<std::string> stubs = folder.depth == 0 ? launcher_stubs(entries) : std::set<std::string>{};
        for (const FolderEntry& entry : entries) {
            // A reparse point of the mount-point kind may be a volume mounted there: its own
            // opening tells, and refuses a junction.
            if (entry.kind != PathKind::Folder || (entry.reparse_point && !entry.mount_point) || entry.recall) {
                continue;
            }
            std::vector<std::size_t> below;
            for (const std::size_t source : folder.sources) {
                const std::vector<std::string_view>& names = source_folders_[source];
                if (names.size() > folder.depth && equals_ascii_ci(names[folder.depth], entry.name)) {
                    below.push_back(source);
                }
            }
            const bool project = folder.depth == 0 && below.empty() && is_project_folder(stubs, entry);
            const std::optional<Priority> priority =
                priority_of(folder.depth, folder.name, entry.name, !below.empty(), project);
            if (!priority) continue;
            waiting_[*priority].push_back({entry.path, entry.name, folder.depth + 1, std::move(below)});
        }
    }

    // Whether the folder `entry` of the root is a project folder: one of the root's executables
    // `stubs` bears its name, or it holds a Binaries folder, which is asked of the folder
    // `Binaries` itself (opened, not listed), for at most MAX_PROJECT_QUESTIONS folders of the
    // root.
    bool is_project_folder(const std::set<std::string>& stubs, const FolderEntry& entry) {
        if (stubs.count(ascii_lower(entry.name)) != 0) return true;
        // Asking through a reparse point would go where it leads.
        if (entry.reparse_point || is_anti_cheat_folder(entry.name) || questions_ >= MAX_PROJECT_QUESTIONS) {
            return false;
        }
        for (std::string_view shape : {GAME_FOLDER, BIN_FOLDER, X64_FOLDER, BINARIES_FOLDER}) {
            if (equals_ascii_ci(entry.name, shape)) return false;
        }
        ++questions_;
        const OpenedFolder binaries =
            files_.open_folder(entry.path + "\\" + std::string(BINARIES_FOLDER), ListEntries::No);
        return binaries.attributes && may_enter(*binaries.attributes);
    }

    // What one entry of the folder named `folder` says: an executable, a marker. Every
    // comparison first compares lengths, so an entry that is neither costs a few of those.
    void note(const FolderEntry& entry, std::string_view folder) {
        if (entry.kind == PathKind::Folder) {
            for (const FolderMarker& marker : FOLDER_MARKERS) {
                if (equals_ascii_ci(entry.name, marker.folder)) found_[marker.anti_cheat] = true;
            }
            return;
        }
        for (const FileMarker& marker : FILE_MARKERS) {
            if (equals_ascii_ci(entry.name, marker.file) &&
                (marker.folder.empty() || equals_ascii_ci(folder, marker.folder))) {
                found_[marker.anti_cheat] = true;
            }
        }
        if (ends_with_ascii_ci(entry.name, XIGNCODE_EXTENSION)) found_[Xigncode] = true;
        if (executables_.size() < MAX_EXECUTABLES_SEEN && ends_with_ascii_ci(entry.name, EXE_EXTENSION)) {
            std::string lower = to_lower_full(entry.name);
            if (std::find(executables_.begin(), executables_.end(), lower) == executables_.end()) {
                executables_.push_back(std::move(lower));
            }
        }
    }

    const Files& files_;
    const std::vector<std::vector<std::string_view>> source_folders_;
    std::deque<Waiting> waiting_[PRIORITY_COUNT];
    std::size_t listed_ = 0;
    std::size_t questions_ = 0;
    std::vector<std::string> executables_;
    bool found_[ANTI_CHEAT_COUNT] = {};
};

} // namespace

GameFolderLook look_at_game_folder(const Files& files, const std::string& folder,
                                   std::span<const std::string> source_executables) {
    // A network, optical or removable drive can stall on a single query: such a folder is
    // not touched.
    if (!on_fixed_drive(folder, files.fixed_drives())) return {};
    if (!may_go_down_to(files, folder)) return {};
    std::vector<std::vector<std::string_view>> source_folders;
    std::vector<std::size_t> sources;
    for (const std::string& path : source_executables) {
        std::optional<std::vector<std::string_view>> names = relative_folders(path);
        if (!names || names->empty()) continue;
        sources.push_back(source_folders.size());
        source_folders.push_back(std::move(*names));
    }
    Look look(files, std::move(source_folders));
    look.run(folder, std::move(sources));
    return std::move(look).result();
}

std::string found_in_folder_item(std::span<const std::string_view> names) {
    std::string item;
    if (names.empty()) return item;
    for (const std::string_view name : names) {
        if (!item.empty()) item += ", ";
        item += name;
    }
    item += " found in its folder";
    return item;
}
