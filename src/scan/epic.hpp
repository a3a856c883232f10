// What the Epic Games source accepts from one launcher manifest.
#pragma once

#include <optional>
#include <string_view>

#include "scan/installed_game.hpp"

// The game that the manifest `text` describes: a valid UTF-8 JSON document whose
// "AppCategories" marks a game (not an add-on or a plug-in), whose install is complete and
// which has a string "DisplayName". None for anything else. The game's folder is its
// "InstallLocation", its executable its "LaunchExecutable" and its store id its
// "CatalogNamespace", each when it is a string.
std::optional<InstalledGame> read_epic_manifest(std::string_view text);
