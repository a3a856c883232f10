// The install folder and the executables a source records for a game, in the form kept.
#include "scan/install_folder.hpp"

#include <algorithm>

#include "text/lower_case.hpp"

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// What Windows allows in no file or folder name.
bool is_forbidden_in_names(char c) {
    // The cast keeps bytes of 0x80 and above, as in UTF-8 names, from counting as control
    // characters where `char` is signed.
    return static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
}

} // namespace

std::optional<std::string> install_folder_of(std::string_view recorded) {
    if (recorded.size() >= 2 && recorded.front() == '"' && recorded.back() == '"') {
        recorded = recorded.substr(1, recorded.size() - 2);
    }
    std::string folder(recorded);
    std::replace(folder.begin(), folder.end(), '/', '\\');
    // "X:\" and what follows it; anything else is relative to something or no drive's.
    if (folder.size() < 3 || !is_ascii_letter(folder[0]) || folder[1] != ':' || folder[2] != '\\') {
        return std::nullopt;
    }
    // Trailing separators go, but never the drive root's own: `D:\Games\` becomes `D:\Games`,
    // while `C:\\` would shrink to `C:` without the minimum of 3.
    folder.resize(std::max<std::size_t>(folder.find_last_not_of('\\') + 1, 3));
    // The view starts past `X:\` because the drive's colon would fail the name check.
    const std::string_view below_root = std::string_view(folder).substr(3);
    if (std::any_of(below_root.begin(), below_root.end(), is_forbidden_in_names)) return std::nullopt;
    std::size_t start = 0;
    while (start <= below_root.size()) {
        std::size_t end = below_root.find('\\', start);
        if (end == std::string_view::npos) end = below_root.size();
        // Only a whole component counts, so `a..b` passes and `a\..\b` is refused.
        if (below_root.substr(start, end - start) == "..") return std::nullopt;
        start = end + 1;
    }
    return folder;
}

std::string_view file_name_of(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/");
    // A path ending in a separator gives an empty name, which `add_executable` drops.
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

void add_executable(std::vector<std::string>& executables, std::string_view executable) {
    if (executables.size() >= MAX_SOURCE_EXECUTABLES) return;
    const std::string_view name = file_name_of(executable);
    if (name.empty() || name.size() > MAX_FILE_NAME_BYTES) return;
    const std::string lower = to_lower_full(name);
    for (const std::string& known : executables) {
        // Folders don't count: after `Binaries/Win64/Game.exe`, a bare `game.exe` is a duplicate,
        // and the first one stays.
        if (to_lower_full(file_name_of(known)) == lower) return;
    }
    // The path is kept as given, with its folders and case.
    executables.emplace_back(executable);
}
