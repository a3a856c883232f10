// Finding and loading the companion program's settings file.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.hpp"
#include "text/json.hpp"

using CompanionSettings = JsonValue;

// The settings file's path: APPDATA (empty when unset), "Duskmere Saturation", "config.json".
std::string companion_settings_path(const Platform& machine);

// The settings document; none when the file is missing, unreadable, not UTF-8 or not one
// JSON document.
std::optional<CompanionSettings> load_companion_settings(const Platform& machine);
