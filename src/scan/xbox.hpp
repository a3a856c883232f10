// The Xbox app source, and what it reads from the machine's files: a drive's .GamingRoot
// list of library folders and the display name of one installed game.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "scan/installed_game.hpp"

// The most each file may hold; a larger one counts as unreadable (a config or a manifest that
// is there but cannot be read still makes a game, known by its folder's name). Real ones:
// a .GamingRoot naming XboxGames is 28 bytes; KIFIR4IG/Pelworld's MicrosoftGame.config and
// appxmanifest.xml, a game's own, are 1,875 and 3,242 bytes, and microsoft/XBOX-Godot-NetRumble's
// MicrosoftGame.config, the largest config found, 4,614 bytes (twice that in UTF-16). The XML
// reader sets aside at most `XML_ROOM_PER_BYTE` (28) times a document's size, for a document of
// nothing but tiny elements; about twice its size for a real one.
inline constexpr std::size_t XBOX_GAMING_ROOT_LIMIT = std::size_t{4} << 10;
inline constexpr std::size_t XBOX_CONFIG_LIMIT = std::size_t{1} << 20;
inline constexpr std::size_t XBOX_MANIFEST_LIMIT = std::size_t{1} << 20;

// Appends to `found` the games in the library folders that each fixed drive's .GamingRoot
// names and in the drive's older Program Files\ModifiableWindowsApps folder.
void add_xbox_games(const Platform& machine, std::vector<InstalledGame>& found);

// The library folder names of a drive's `.GamingRoot` file `bytes`, relative to the drive's
// root, in the file's order, as UTF-8. The file is "RGBX", a little-endian 32-bit count and
// that many names of UTF-16LE units, each ending in a NUL unit. Names past the end of the
// file (a last one without its NUL among them) are not there; leading '\' and '/' are
// removed, and a name that is then empty or holds an unpaired surrogate is left out (it
// still counts). Empty for a file shorter than 8 bytes or with another magic.
std::vector<std::string> read_gaming_root(std::string_view bytes);

// The name of the game in a folder named `folder_name` (as listed), whose content folder
// gave the bytes `config` of MicrosoftGame.config and `manifest` of appxmanifest.xml (none
// when the file is missing, unreadable or over its size limit; a file that is no well-formed
// XML document gives no name either). The first usable of: the config's
// Game/ShellVisuals DefaultDisplayName, the manifest's Package/Properties/DisplayName text,
// its Package/Applications/Application/VisualElements DisplayName, and the folder name.
// Usable means not empty and not an "ms-resource:" reference once White_Space is trimmed
// from both ends; the trimmed text is the name. None when no candidate is usable.
std::optional<std::string> xbox_game_name(const std::optional<std::string>& config,
                                          const std::optional<std::string>& manifest, std::string_view folder_name);
