// One game found on the machine, and the labels of the sources that find games.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A game as one source recorded it.
struct InstalledGame {
    std::string name;                          // as the source recorded it, possibly empty
    std::optional<std::uint32_t> steam_app_id; // set only by the Steam source
    std::string_view source;                   // one of the labels below
    // The game's folder as the source recorded it, normalised by `install_folder_of`; none
    // when the source records none or what it records is no absolute path on a drive.
    std::optional<std::string> install_folder{};
    // The executables the source names, in its order: file names, except the Epic Games
    // source's, which are paths relative to the folder as recorded ("Binaries/Win64/x.exe").
    std::vector<std::string> executables{};
    // The Epic Games store id of the game ("CatalogNamespace"); set only by that source.
    std::optional<std::string> epic_namespace{};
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
