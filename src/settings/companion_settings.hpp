// The companion program's settings file: where it is, and what the checker reads from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

// The picture adjustments of one look; each is none when the look does not give it as an
// integer (missing, or of another type, or a number with a fraction or an exponent).
struct Look {
    std::optional<std::int64_t> saturation = std::nullopt;
    std::optional<std::int64_t> vibrance = std::nullopt;
    std::optional<std::int64_t> gamma = std::nullopt;
    std::optional<std::int64_t> brightness = std::nullopt;
    std::optional<std::int64_t> shadows = std::nullopt;
    std::optional<std::int64_t> blacks = std::nullopt;
    std::optional<std::int64_t> highlights = std::nullopt;
    std::optional<std::int64_t> whites = std::nullopt;
    bool operator==(const Look&) const = default;
};

// One entry of the per-game looks: the executable it is for, its name and its look.
struct GameLook {
    std::string exe;                 // lower-cased with the full Unicode mapping
    std::optional<std::string> name; // none when the entry gives no text
    Look look;                       // every value none when the entry has no look
    bool operator==(const GameLook&) const = default;
};

// What the checker reads from the settings, each value as the companion program takes it.
struct CompanionSettings {
    bool enabled = true;         // false only for the boolean false: then every feature is paused
    bool auto_switch = true;     // false only for the boolean false: then no game has a look of its own
    std::vector<GameLook> games; // in file order: the entries whose "exe" is a text
    Look default_look;
    bool dark_boost = false; // each switch is on only for the boolean true
    bool zoom = false;
    std::optional<std::int64_t> zoom_level;
    bool crosshair = false;
    bool operator==(const CompanionSettings&) const = default;
};

// The most the settings file may hold; a larger one counts as unreadable. The demo machine's
// file is 1,071 bytes; one with its own look for each of a thousand games, indented as the
// companion program writes it, is 294,377 bytes. Read into a JSON value tree and then into
// `CompanionSettings`, a document of nothing but minimal "games" entries takes some 46 times
// its text.
inline constexpr std::size_t COMPANION_SETTINGS_LIMIT = std::size_t{1} << 20;

// The settings file's path: APPDATA (empty when unset), "Duskmere Saturation", "config.json".
std::string companion_settings_path(const Platform& machine);

// The settings that the document `text` holds; none when it is not UTF-8 or not one JSON
// document. A document that is not an object holds every value at its default.
std::optional<CompanionSettings> read_companion_settings(std::string_view text);

// The settings of the file at `companion_settings_path`; none when the file is missing or
// unreadable, or when `read_companion_settings` gives none.
std::optional<CompanionSettings> load_companion_settings(const Platform& machine);
