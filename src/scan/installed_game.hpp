// One game found on the machine, and the labels of the sources that find games.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "scan/game_place.hpp"

// A game as one source recorded it.
struct InstalledGame {
    std::string name;                          // as the source recorded it, possibly empty
    std::optional<std::uint32_t> steam_app_id; // set only by the Steam source
    std::string_view source;                   // one of the labels below
    // Where the source found the game, and what it recorded there for the game's report, in
    // one compact text; `report_facts` makes it whole.
    GamePlace place{};
};

inline constexpr std::string_view SOURCE_STEAM = "Steam";
inline constexpr std::string_view SOURCE_EPIC = "Epic Games";
inline constexpr std::string_view SOURCE_RIOT = "Riot";
inline constexpr std::string_view SOURCE_UBISOFT = "Ubisoft Connect";
inline constexpr std::string_view SOURCE_GOG = "GOG";
inline constexpr std::string_view SOURCE_EA = "EA app";
inline constexpr std::string_view SOURCE_BATTLE_NET = "Battle.net";
inline constexpr std::string_view SOURCE_BSG = "BSG Launcher";
inline constexpr std::string_view SOURCE_ROBLOX = "Roblox";
inline constexpr std::string_view SOURCE_MINECRAFT = "Minecraft";
inline constexpr std::string_view SOURCE_INSTALLED = "Installed";
inline constexpr std::string_view SOURCE_XBOX = "Xbox";
