// The Steam source, and what it accepts from one app manifest.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "scan/installed_game.hpp"

// The most a libraryfolders.vdf may hold; a larger one counts as unreadable. A real one with
// five libraries and some 400 apps is 11,040 bytes (perXautomatik/win-dotfiles,
// steamapps/libraryfolders.vdf); each "path" in it costs one folder listing.
inline constexpr std::size_t STEAM_LIBRARY_LIST_LIMIT = std::size_t{1} << 20;
// The most an app manifest may hold; a larger one counts as unreadable. Real ones are about a
// kilobyte: the largest found, appmanifest_242640.acf in perXautomatik/win-dotfiles, is 1,036
// bytes, and a game with hundreds of downloadable extras lists some 100 bytes for each.
inline constexpr std::size_t STEAM_APP_MANIFEST_LIMIT = std::size_t{4} << 20;

// Appends to `found` the games of the app manifests in every Steam library: the Steam folder
// from the registry, then the libraries its libraryfolders.vdf lists.
void add_steam_games(const Platform& machine, std::vector<InstalledGame>& found);

// The game an app manifest's text describes, or none when it is no game to list. Its folder
// comes from the manifest's "installdir" and the `library` the manifest was found in.
std::optional<InstalledGame> read_steam_manifest(std::string_view text, std::string_view library);
