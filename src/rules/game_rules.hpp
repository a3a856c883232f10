// The built-in rules of twenty games.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "rules/features.hpp"

// What one game's publisher allows, and how to recognise the game.
struct GameRules {
    FeatureRules rules;
    std::string_view name;
    std::span<const std::string_view> match_keys; // normalised, non-empty
    std::span<const std::uint32_t> steam_app_ids;
    std::span<const std::string_view> exe_names; // lower case
    std::string_view anti_cheat;                 // empty when none is named
};

inline constexpr std::size_t GAME_RULES_COUNT = 20;

// The records in table order: the first that fits a game wins.
extern const std::array<GameRules, GAME_RULES_COUNT> GAME_RULES;
