// The Steam source: the Steam folder from the registry, its libraries, their app manifests.
#include "scan/steam.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/path.hpp"
#include "scan/folder_list.hpp"
#include "scan/install_folder.hpp"
#include "scan/quoted_pairs.hpp"
#include "scan/registry.hpp"
#include "text/decimal.hpp"
#include "text/lower_case.hpp"
#include "text/utf.hpp"

namespace {

// Tools, runtimes and servers that Steam installs like games.
constexpr std::array<std::uint32_t, 6> STEAM_SKIP_APP_IDS = {228980, 1070560, 1391110, 1628350, 1493710, 431960};

// Matched against the lower-cased name as plain substrings, inside longer words too.
constexpr std::array<std::string_view, 8> STEAM_SKIP_WORDS = {
    "redistributable",  "steamworks", "steam linux runtime", "proton",
    "dedicated server", " sdk",       "soundtrack",          "steamvr",
};

// Compared with ASCII case folded: the only characters outside ASCII whose full lower-case form
// is ASCII are the Kelvin sign (k, in neither part) and U+0130 (an i with a combining dot), so
// that folding gives the same answer as comparing the full lower-case form, without making it.
bool is_app_manifest_name(std::string_view file_name) {
    constexpr std::string_view PREFIX = "appmanifest_", SUFFIX = ".acf";
    return file_name.size() >= PREFIX.size() + SUFFIX.size() &&
           equals_ascii_ci(file_name.substr(0, PREFIX.size()), PREFIX) &&
           equals_ascii_ci(file_name.substr(file_name.size() - SUFFIX.size()), SUFFIX);
}

// The text of the file at `path` when it has at most `limit` bytes; none when it cannot be
// read, is larger or is not valid UTF-8.
std::optional<std::string> read_text_file(const Files& files, const std::string& path, std::size_t limit) {
    FileContent content = files.read_file(path, limit);
    if (!content.read() || !is_valid_utf8(content.bytes)) return std::nullopt;
    return std::move(content.bytes);
}

// The folder of a game whose manifest in `library` says "installdir" `install_dir`: a folder
// of the library's steamapps\common, or, for a rooted value (a drive's, or one that starts
// with a separator), the value itself. An empty value names common itself, which is no game's.
std::optional<std::string> steam_install_folder(std::string_view library, std::string_view install_dir) {
    if (install_dir.empty()) return std::nullopt;
    const bool rooted =
        install_dir.front() == '\\' || install_dir.front() == '/' || (install_dir.size() >= 2 && install_dir[1] == ':');
    if (rooted) return install_folder_of(install_dir);
    // The part below the library is put together on the stack when it fits, so that the path
    // costs one block.
    constexpr std::string_view COMMON = "steamapps\\common\\";
    std::array<char, 512> below;
    if (COMMON.size() + install_dir.size() > below.size()) {
        return install_folder_of(join_path(library, std::string(COMMON) + std::string(install_dir)));
    }
    std::copy(COMMON.begin(), COMMON.end(), below.begin());
    std::copy(install_dir.begin(), install_dir.end(), below.begin() + COMMON.size());
    return install_folder_of(join_path(library, std::string_view(below.data(), COMMON.size() + install_dir.size())));
}

} // namespace

std::optional<InstalledGame> read_steam_manifest(std::string_view text, std::string_view library) {
    // Only the first "appid", "name" and "installdir" count, so the walk stops once it has all
    // three. Each is taken where it stands, as a value's text lasts only until the next pair.
    bool has_id = false, has_name = false, has_install_dir = false;
    std::optional<std::uint64_t> id;
    std::string name;
    std::optional<std::string> folder;
    for_each_quoted_pair(text, [&](std::string_view key, std::string_view value) {
        if (!has_id && equals_ascii_ci(key, "appid")) {
            has_id = true;
            // An app id is an unsigned 32-bit decimal: an optional '+', then ASCII digits only.
            id = parse_decimal(value, UINT32_MAX);
        } else if (!has_name && equals_ascii_ci(key, "name")) {
            has_name = true;
            name.assign(value);
        } else if (!has_install_dir && equals_ascii_ci(key, "installdir")) {
            has_install_dir = true;
            folder = steam_install_folder(library, value);
        }
        return !(has_id && has_name && has_install_dir);
    });
    if (!id || !has_name) return std::nullopt;
    const auto app_id = static_cast<std::uint32_t>(*id);
    if (std::find(STEAM_SKIP_APP_IDS.begin(), STEAM_SKIP_APP_IDS.end(), app_id) != STEAM_SKIP_APP_IDS.end()) {
        return std::nullopt;
    }
    if (first_word_in_lower_case(name, STEAM_SKIP_WORDS) < STEAM_SKIP_WORDS.size()) return std::nullopt;
    InstalledGame game{std::move(name), app_id, SOURCE_STEAM};
    if (has_install_dir) game.place = GamePlace::recorded(folder, {});
    return game;
}

void add_steam_games(const Platform& machine, std::vector<InstalledGame>& found) {
    RegistryRoot current_user{machine.registry, HKEY_CURRENT_USER_ROOT};
    std::optional<OpenKey> key = open_key(current_user, "Software\\Valve\\Steam", RegistryView::Default);
    if (!key) return;
    std::optional<std::string> steam_path = read_string_value(*key, "SteamPath");
    if (!steam_path) {
        close_key(*key);
        return;
    }
    std::string steam_folder = std::move(*steam_path);
    std::replace(steam_folder.begin(), steam_folder.end(), '/', '\\');

    const std::string library_list =
        read_text_file(machine.files, join_path(steam_folder, "steamapps\\libraryfolders.vdf"),
                       STEAM_LIBRARY_LIST_LIMIT)
            .value_or("");
    FolderList libraries;
    libraries.add(std::move(steam_folder));
    // Only the "path" values are kept: the list's other pairs (every app of every library)
    // are never held at once.
    for_each_quoted_pair(library_list, [&](std::string_view name, std::string_view value) {
        if (equals_ascii_ci(name, "path")) libraries.add(std::string(value));
        return true;
    });

    for (const std::string& library : libraries.folders()) {
        std::optional<std::vector<FolderEntry>> entries = machine.files.list_folder(join_path(library, "steamapps"));
        if (!entries) continue;
        for (const FolderEntry& entry : *entries) {
            if (!is_app_manifest_name(entry.name)) continue;
            // The listing's path, which opens the file even when its name is not valid Unicode.
            std::optional<std::string> text = read_text_file(machine.files, entry.path, STEAM_APP_MANIFEST_LIMIT);
            if (!text) continue;
            if (std::optional<InstalledGame> game = read_steam_manifest(*text, library)) {
                found.push_back(std::move(*game));
            }
        }
    }
    close_key(*key);
}
