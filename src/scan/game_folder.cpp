// The look at one game's install folder.
#include "scan/game_folder.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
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

// Whether the look lists the folder `child` of the folder `name` at `depth`, by the shapes
// games are laid out in (the folders of source-named executables aside).
bool is_in_a_shape(std::size_t depth, std::string_view name, std::string_view child) {
    // Every folder of the root: an Unreal project, a Unity game's data, Game, bin, x64, ...
    if (depth == 0) return true;
    if (is_anti_cheat_folder(child)) return true;
    if (depth == 1 && equals_ascii_ci(child, BINARIES_FOLDER)) return true;
    if (depth == 1 && equals_ascii_ci(name, BIN_FOLDER) && equals_ascii_ci(child, X64_FOLDER)) return true;
    // Binaries\Win64 at the root, and <Project>\Binaries\Win64.
    return depth <= 2 && equals_ascii_ci(name, BINARIES_FOLDER) && equals_ascii_ci(child, WIN64_FOLDER);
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

class Look {
public:
    Look(const Files& files, std::vector<std::vector<std::string_view>> source_folders)
        : files_(files), source_folders_(std::move(source_folders)) {}

    // Lists the folder at `path`, named `name` (the game's folder counts as unnamed: its own
    // name says nothing about what it holds), `depth` levels below the game's folder, and
    // the folders in it that the look goes into. `sources` are the source folders whose first
    // `depth` names lead here.
    void visit(const std::string& path, std::string_view name, std::size_t depth,
               const std::vector<std::size_t>& sources) {
        if (listed_ == MAX_FOLDERS_LISTED) return;
        ++listed_;
        // A folder of a hundred thousand files costs no more than its first entries.
        const std::optional<std::vector<FolderEntry>> entries = files_.list_folder(path, MAX_ENTRIES_PER_LISTING);
        if (!entries) return;
        const std::span<const FolderEntry> considered(*entries);
        for (const FolderEntry& entry : considered) note(entry, name);
        if (depth == MAX_FOLDER_DEPTH) return;
        std::vector<std::size_t> below;
        for (const FolderEntry& entry : considered) {
            // What a junction or a link leads to may lie anywhere: never go through one.
            if (entry.kind != PathKind::Folder || entry.reparse_point) continue;
            below.clear();
            for (const std::size_t source : sources) {
                const std::vector<std::string_view>& names = source_folders_[source];
                if (names.size() > depth && equals_ascii_ci(names[depth], entry.name)) below.push_back(source);
            }
            if (below.empty() && !is_in_a_shape(depth, name, entry.name)) continue;
            visit(entry.path, entry.name, depth + 1, below);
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
    std::size_t listed_ = 0;
    std::vector<std::string> executables_;
    bool found_[ANTI_CHEAT_COUNT] = {};
};

} // namespace

GameFolderLook look_at_game_folder(const Files& files, const std::string& folder,
                                   std::span<const std::string> source_executables) {
    // A network, optical or removable drive can stall on a single query: such a folder is
    // not touched.
    if (!on_fixed_drive(folder, files.fixed_drives())) return {};
    std::vector<std::vector<std::string_view>> source_folders;
    std::vector<std::size_t> sources;
    for (const std::string& path : source_executables) {
        std::optional<std::vector<std::string_view>> names = relative_folders(path);
        if (!names || names->empty()) continue;
        sources.push_back(source_folders.size());
        source_folders.push_back(std::move(*names));
    }
    Look look(files, std::move(source_folders));
    // Listed at once rather than asked for its kind first: a listing of a file or of nothing
    // fails, and one call is cheaper than two.
    look.visit(folder, "", 0, sources);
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
