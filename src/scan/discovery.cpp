// The discovery driver: the sources in order, then the merge by name key.
#include "scan/discovery.hpp"

#include <map>
#include <utility>

#include "rules/matching.hpp"
#include "scan/epic.hpp"
#include "scan/riot.hpp"
#include "scan/steam.hpp"
#include "scan/ubisoft_gog.hpp"
#include "scan/uninstall.hpp"
#include "scan/xbox.hpp"

std::vector<InstalledGame> find_installed_games(const Platform& machine) {
    std::vector<InstalledGame> found;
    add_steam_games(machine, found);
    add_epic_games(machine, found);
    add_riot_games(machine, found);
    add_ubisoft_games(machine, found);
    add_gog_games(machine, found);
    add_uninstall_games(machine, found);
    add_xbox_games(machine, found);

    // The first entry found for a key wins: an earlier source beats a later one, and
    // within a source the earlier find beats the later.
    std::map<std::string, InstalledGame> merged;
    for (InstalledGame& game : found) {
        std::string key = normalise_name(game.name);
        merged.try_emplace(std::move(key), std::move(game));
    }

    std::vector<InstalledGame> result;
    result.reserve(merged.size());
    for (auto& [key, game] : merged) result.push_back(std::move(game));
    return result;
}

std::string program_data_dir(const Platform& machine) {
    if (auto value = machine.environment.get("ProgramData")) return *value;
    return "C:\\ProgramData";
}
