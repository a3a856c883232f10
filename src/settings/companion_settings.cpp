// Finding and loading the companion program's settings file.
#include "settings/companion_settings.hpp"

#include <string_view>

namespace {

// Whether `part` is a drive letter and its colon alone, such as "C:".
bool is_bare_drive(std::string_view part) {
    if (part.size() != 2 || part[1] != ':') return false;
    char letter = part[0];
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

// `first` and `second` joined with '\'. None goes between them after an empty `first` (a
// relative path), after a bare drive ("C:x" means x in that drive's current folder), or
// after a separator already there.
std::string join_part(const std::string& first, std::string_view second) {
    std::string joined = first;
    bool needs_separator = !first.empty() && !is_bare_drive(first) && first.back() != '\\' && first.back() != '/';
    if (needs_separator) joined += '\\';
    joined += second;
    return joined;
}

} // namespace

std::string companion_settings_path(const Platform& machine) {
    std::string app_data = machine.environment.get("APPDATA").value_or(std::string());
    return join_part(join_part(app_data, "Duskmere Saturation"), "config.json");
}

std::optional<CompanionSettings> load_companion_settings(const Platform& machine) {
    std::optional<std::string> text = machine.files.read_file(companion_settings_path(machine));
    if (!text) return std::nullopt;
    return parse_json_document(*text);
}
