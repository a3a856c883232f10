// Steam's quoted key/value text, as the Steam source reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scan/installed_game.hpp"

using QuotedPair = std::pair<std::string, std::string>;

// The (key, value) pairs of the lines of `text` that hold exactly two quoted tokens.
std::vector<QuotedPair> read_quoted_pairs(std::string_view text);

// The game an app manifest's text describes, or none when it is no game to list.
std::optional<InstalledGame> read_steam_manifest(std::string_view text);
