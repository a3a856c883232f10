// The Epic Games source: the launcher's JSON manifests under ProgramData.
#include "scan/epic.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/path.hpp"
#include "platform/program_data.hpp"
#include "scan/install_folder.hpp"
#include "text/json.hpp"
#include "text/lower_case.hpp"

namespace {

constexpr std::string_view MANIFEST_FOLDER = "Epic\\EpicGamesLauncher\\Data\\Manifests";
// The members a manifest is judged and recorded by; the rest of it (most of it) is checked but
// not kept.
constexpr std::array<std::string_view, 6> MANIFEST_MEMBERS = {
    "AppCategories", "bIsIncompleteInstall", "DisplayName", "InstallLocation", "LaunchExecutable", "CatalogNamespace",
};

// The part after the last '.'; a name with no '.', or whose only '.' starts it (a hidden
// file such as ".item"), and ".." have none.
std::string_view extension_of(std::string_view name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name == "..") return {};
    return name.substr(dot + 1);
}

bool categories_mark_a_game(const JsonValue& categories) {
    if (!categories.is_array()) return false;
    bool game = false;
    for (const JsonValue& element : categories) {
        if (!element.is_string()) continue;
        const std::string& category = element.get_ref<const std::string&>();
        if (category == "addons" || category.find("plugin") != std::string::npos) return false;
        if (category == "games") game = true;
    }
    return game;
}

// The member `key` of `document` when it is a string; null otherwise.
const std::string* string_member(const JsonValue& document, std::string_view key) {
    const JsonValue& value = member(document, key);
    return value.is_string() ? &value.get_ref<const std::string&>() : nullptr;
}

} // namespace

std::optional<InstalledGame> read_epic_manifest(std::string_view text) {
    // The parse refuses ill-formed UTF-8 itself.
    std::optional<JsonValue> document = parse_json_members(text, MANIFEST_MEMBERS);
    if (!document) return std::nullopt;
    if (!categories_mark_a_game(member(*document, "AppCategories"))) return std::nullopt;
    if (is_true(member(*document, "bIsIncompleteInstall"))) return std::nullopt;
    const JsonValue& display_name = member(*document, "DisplayName");
    if (!display_name.is_string()) return std::nullopt;
    InstalledGame game{display_name.get_ref<const std::string&>(), std::nullopt, SOURCE_EPIC};
    std::optional<std::string> folder;
    if (const std::string* location = string_member(*document, "InstallLocation"))
        folder = install_folder_of(*location);
    // Relative to the install folder, kept as written: "FortniteGame/Binaries/Win64/FortniteLauncher.exe".
    std::vector<std::string> launch_executables;
    if (const std::string* executable = string_member(*document, "LaunchExecutable")) {
        add_executable(launch_executables, *executable);
    }
    std::optional<std::string> store_id;
    if (const std::string* id = string_member(*document, "CatalogNamespace")) store_id = *id;
    game.place = GamePlace::recorded(folder, launch_executables, store_id);
    return game;
}

void add_epic_games(const Platform& machine, std::vector<InstalledGame>& found) {
    std::string folder = join_path(program_data_dir(machine), std::string(MANIFEST_FOLDER));
    std::optional<std::vector<FolderEntry>> entries = machine.files.list_folder(folder);
    if (!entries) return;
    for (const FolderEntry& entry : *entries) {
        if (!equals_ascii_ci(extension_of(entry.name), "item")) continue;
        const FileContent content = machine.files.read_file(entry.path, EPIC_MANIFEST_LIMIT);
        if (!content.read()) continue;
        if (std::optional<InstalledGame> game = read_epic_manifest(content.bytes)) found.push_back(std::move(*game));
    }
}
