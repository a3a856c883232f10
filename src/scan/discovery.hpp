// Finding the games installed on the machine.
#pragma once

#include <vector>

#include "platform/platform.hpp"
#include "scan/installed_game.hpp"

// Runs every source in its fixed order and merges what they found so that each name key
// appears once, the first found winning; the result is in key order. The key is
// `normalise_name`, followed by the name's letters and digits outside ASCII, each lower-cased
// alone, when it has some; a name that is not empty but has no letter or digit at all is keyed
// by its full lower-case form, after every ASCII key.
std::vector<InstalledGame> find_installed_games(const Platform& machine);
