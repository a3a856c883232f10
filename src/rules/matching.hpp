// Tying a found game to its record of the rules table.
#pragma once

#include <string>
#include <string_view>

#include "rules/game_rules.hpp"
#include "scan/installed_game.hpp"

// The ASCII letters and digits of `text` in order, with A-Z lowered; everything else dropped.
std::string normalise_name(std::string_view text);

// The record that `game` matches (by Steam app id first, then by name), or null for none.
const GameRules* find_rules(const InstalledGame& game);

// Whether some record matches `name` by its match keys alone.
bool is_known_game(std::string_view name);
