// Tying a found game to its record of the rules table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rules/game_rules.hpp"

// The ASCII letters and digits of `text` in order, with A-Z lowered; everything else dropped.
std::string normalise_name(std::string_view text);
// Appends `normalise_name(text)` to `out`, for a caller that keeps many in one text.
void append_normalised_name(std::string& out, std::string_view text);

// The record of the game with Steam app id `steam_app_id` (none for a game found elsewhere)
// and `name`: by the app id first, then by the name; null for none.
const GameRules* find_rules(std::optional<std::uint32_t> steam_app_id, std::string_view name);

// Whether some record matches `name` by its match keys alone.
bool is_known_game(std::string_view name);
