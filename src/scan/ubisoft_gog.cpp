// The Ubisoft Connect and GOG sources: one machine-wide registry key of installed games each.
#include "scan/ubisoft_gog.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "scan/install_folder.hpp"
#include "scan/registry.hpp"

namespace {

constexpr std::string_view UBISOFT_INSTALLS_KEY = "SOFTWARE\\Ubisoft\\Launcher\\Installs";
constexpr std::string_view GOG_GAMES_KEY = "SOFTWARE\\GOG.com\\Games";

// Both launchers are 32-bit programs: their keys live in the 32-bit view (WOW6432Node on a
// 64-bit machine), and the per-game subkeys are opened in that view too.
constexpr RegistryView LAUNCHER_VIEW = RegistryView::Wow64_32;

// The last component of `install_dir` once its trailing separators are gone, so that
// "D:/Games/Some Game//" gives "Some Game" and "C:\" gives "C:"; empty when nothing is left.
std::string_view install_folder_name(std::string_view install_dir) {
    std::size_t last = install_dir.find_last_not_of("/\\");
    if (last == std::string_view::npos) return {};
    std::string_view trimmed = install_dir.substr(0, last + 1);
    std::size_t cut = trimmed.find_last_of("/\\");
    return cut == std::string_view::npos ? trimmed : trimmed.substr(cut + 1);
}

// Whether `path` lies on a share: a UNC path (`\\server\share`, `\\?\UNC\...`), or a path on one
// of the network drive letters `network`.
bool on_a_share(std::string_view path, std::string_view network) {
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    std::string_view rest = path;
    // "\\?\D:\..." and "\\.\D:\..." name a drive; any other path that starts with two
    // separators names a server.
    if (rest.size() >= 4 && separator(rest[0]) && separator(rest[1]) && (rest[2] == '?' || rest[2] == '.') &&
        separator(rest[3]) && rest.size() >= 6 && rest[5] == ':') {
        rest.remove_prefix(4);
    } else if (rest.size() >= 2 && separator(rest[0]) && separator(rest[1])) {
        return true;
    }
    if (rest.size() < 2 || rest[1] != ':') return false;
    const char letter = rest[0] >= 'a' && rest[0] <= 'z' ? static_cast<char>(rest[0] - 'a' + 'A') : rest[0];
    return network.find(letter) != std::string_view::npos;
}

} // namespace

void add_ubisoft_games(const Platform& machine, std::vector<InstalledGame>& found) {
    RegistryRoot local_machine{machine.registry, HKEY_LOCAL_MACHINE_ROOT};
    std::optional<OpenKey> installs = open_key(local_machine, UBISOFT_INSTALLS_KEY, LAUNCHER_VIEW);
    if (!installs) return;
    // Found once, when the first game is looked at: telling them touches no drive.
    std::optional<std::string> network;
    SubkeyNames names = subkey_names(*installs);
    while (std::optional<std::string> subkey = names.next()) {
        std::optional<OpenKey> game = open_key(*installs, *subkey, LAUNCHER_VIEW);
        if (!game) continue;
        std::optional<std::string> install_dir = read_string_value(*game, "InstallDir");
        close_key(*game);
        if (!install_dir) continue;
        std::string_view name = install_folder_name(*install_dir);
        if (name.empty()) continue;
        // The folder as the launcher recorded it, separators and all, must still be there. A
        // folder on a share is taken as recorded: a share that is gone can hold a question
        // about it for tens of seconds, and the start with it.
        if (!network) network = machine.files.network_drives();
        const bool shared = on_a_share(*install_dir, *network);
        if (!shared && machine.files.kind(*install_dir) == PathKind::Nothing) continue;
        InstalledGame entry{std::string(name), std::nullopt, SOURCE_UBISOFT};
        entry.place = GamePlace::recorded(install_folder_of(*install_dir), {});
        found.push_back(std::move(entry));
    }
}

void add_gog_games(const Platform& machine, std::vector<InstalledGame>& found) {
    RegistryRoot local_machine{machine.registry, HKEY_LOCAL_MACHINE_ROOT};
    std::optional<OpenKey> games = open_key(local_machine, GOG_GAMES_KEY, LAUNCHER_VIEW);
    if (!games) return;
    SubkeyNames names = subkey_names(*games);
    while (std::optional<std::string> subkey = names.next()) {
        std::optional<OpenKey> game = open_key(*games, *subkey, LAUNCHER_VIEW);
        if (!game) continue;
        std::optional<std::string> name = read_string_value(*game, "gameName");
        close_key(*game);
        // Taken as read, even empty: the merge settles what an empty name means. Its folder
        // and executables are read only for its report, from the subkey kept here.
        if (name)
            found.push_back(InstalledGame{std::move(*name), std::nullopt, SOURCE_GOG, GamePlace::gog_key(*subkey)});
    }
}

ReportFacts read_gog_facts(const Platform& machine, std::string_view subkey) {
    ReportFacts facts;
    RegistryRoot local_machine{machine.registry, HKEY_LOCAL_MACHINE_ROOT};
    // Registry key names hold no '\', so the game's key opens in one call.
    std::optional<OpenKey> game =
        open_key(local_machine, std::string(GOG_GAMES_KEY) + '\\' + std::string(subkey), LAUNCHER_VIEW);
    if (!game) return facts;
    if (std::optional<std::string> path = read_string_value(*game, "path")) {
        facts.install_folder = install_folder_of(*path);
    }
    // "exeFile" is a file name and "exe" a full path; both are kept when their file names differ.
    for (std::string_view value : {"exeFile", "exe"}) {
        if (std::optional<std::string> executable = read_string_value(*game, value)) {
            add_executable(facts.executables, file_name_of(*executable));
        }
    }
    close_key(*game);
    return facts;
}
