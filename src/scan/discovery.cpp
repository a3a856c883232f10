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
#include "text/lower_case.hpp"

namespace {

// The name key of `name`: its `normalise_name`, then, when the name holds letters or digits
// outside ASCII, a 0xFF byte and those letters and digits, each lower-cased alone, so that
// names in other scripts that share their ASCII part (剑网3, 崩坏3) stay apart. A name with no
// letter or digit at all that is not empty is keyed by its full lower-case form behind the
// 0xFF byte. No key of ASCII letters and digits holds that byte, and no UTF-8 text does, so
// such keys never meet an ASCII one and sort after it.
std::string merge_key(std::string_view name) {
    std::string key = normalise_name(name);
    const std::string others = non_ascii_letters_and_digits_lower(name);
    if (!others.empty()) return key + '\xFF' + others;
    if (!key.empty() || name.empty()) return key;
    return '\xFF' + to_lower_full(name);
}

} // namespace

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
        std::string key = merge_key(game.name);
        merged.try_emplace(std::move(key), std::move(game));
    }

    std::vector<InstalledGame> result;
    result.reserve(merged.size());
    for (auto& [key, game] : merged) result.push_back(std::move(game));
    return result;
}
