// Finding the companion program's settings file, and reading it once into a typed value.
#include "settings/companion_settings.hpp"

#include <utility>

#include "platform/path.hpp"
#include "text/json.hpp"
#include "text/lower_case.hpp"

namespace {

// A look that is not an object reads as a look with no values.
Look read_look(const JsonValue& look) {
    return Look{
        integer_value(member(look, "saturation")), integer_value(member(look, "vibrance")),
        integer_value(member(look, "gamma")),      integer_value(member(look, "brightness")),
        integer_value(member(look, "shadows")),    integer_value(member(look, "blacks")),
        integer_value(member(look, "highlights")), integer_value(member(look, "whites")),
    };
}

std::optional<std::string> text_value(const JsonValue& value) {
    const auto* text = value.get_ptr<const JsonValue::string_t*>();
    if (text == nullptr) return std::nullopt;
    return *text;
}

} // namespace

std::string companion_settings_path(const Platform& machine) {
    std::string app_data = machine.environment.get("APPDATA").value_or(std::string());
    // APPDATA is a path as the system gives it, joined by the system's rule (a bare drive
    // "C:" stands for that drive's current folder).
    return join_path(join_path(app_data, "Duskmere Saturation", BareDrive::CurrentFolder), "config.json",
                     BareDrive::CurrentFolder);
}

std::optional<CompanionSettings> read_companion_settings(std::string_view text) {
    std::optional<JsonValue> document = parse_json_document(text);
    if (!document) return std::nullopt;
    CompanionSettings settings;
    settings.enabled = !is_false(member(*document, "enabled"));
    settings.auto_switch = !is_false(member(*document, "autoSwitch"));
    const JsonValue& games = member(*document, "games");
    if (games.is_array()) {
        for (const JsonValue& entry : games) {
            // An entry that is not an object, or whose "exe" is not a text, can claim no game.
            std::optional<std::string> exe = text_value(member(entry, "exe"));
            if (!exe) continue;
            // An entry without a "look" still claims its game, so the default look no longer applies.
            settings.games.push_back(
                GameLook{to_lower_full(*exe), text_value(member(entry, "name")), read_look(member(entry, "look"))});
        }
    }
    settings.default_look = read_look(member(*document, "defaultLook"));
    settings.dark_boost = is_true(member(member(*document, "darkBoost"), "enabled"));
    const JsonValue& zoom = member(*document, "zoom");
    settings.zoom = is_true(member(zoom, "enabled"));
    settings.zoom_level = integer_value(member(zoom, "level"));
    settings.crosshair = is_true(member(member(*document, "crosshair"), "enabled"));
    return settings;
}

std::optional<CompanionSettings> load_companion_settings(const Platform& machine) {
    const FileContent content = machine.files.read_file(companion_settings_path(machine), COMPANION_SETTINGS_LIMIT);
    if (!content.read()) return std::nullopt;
    return read_companion_settings(content.bytes);
}
