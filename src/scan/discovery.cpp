// The discovery driver: the sources in order, then the merge by name key.
#include "scan/discovery.hpp"

#include <algorithm>
#include <string>
#include <string_view>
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

// Appends the name key of `name` to `keys`: its `normalise_name`, then, when the name holds
// letters or digits outside ASCII, a 0xFF byte and those letters and digits, each lower-cased
// alone, so that names in other scripts that share their ASCII part (剑网3, 崩坏3) stay apart. A
// name with no letter or digit at all that is not empty is keyed by its full lower-case form
// behind the 0xFF byte. No key of ASCII letters and digits holds that byte, and no UTF-8 text
// does, so such keys never meet an ASCII one and sort after it.
void append_merge_key(std::string& keys, std::string_view name) {
    const std::size_t start = keys.size();
    append_normalised_name(keys, name);
    const std::string others = non_ascii_letters_and_digits_lower(name);
    if (!others.empty()) {
        keys += '\xFF';
        keys += others;
    } else if (keys.size() == start && !name.empty()) {
        keys += '\xFF';
        keys += to_lower_full(name);
    }
}

// `a` against `b` byte by byte, as std::string compares them (as unsigned bytes, then the
// shorter first): below 0, 0 or above 0. A loop of its own, as the C run time's memcmp, which
// every comparison would call, goes a byte at a time under Wine behind a call.
int compare_bytes(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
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
    // within a source the earlier find beats the later. The keys are kept in one text, each
    // game's a part of it, and sorted beside the games' places in `found`.
    struct Keyed {
        std::size_t start;
        std::size_t size;
        std::size_t index;
    };
    std::string keys;
    std::vector<Keyed> order;
    order.reserve(found.size());
    for (std::size_t index = 0; index < found.size(); ++index) {
        const std::size_t start = keys.size();
        append_merge_key(keys, found[index].name);
        order.push_back({start, keys.size() - start, index});
    }
    auto key_of = [&keys](const Keyed& k) { return std::string_view(keys).substr(k.start, k.size); };
    std::sort(order.begin(), order.end(), [&](const Keyed& a, const Keyed& b) {
        const int compared = compare_bytes(key_of(a), key_of(b));
        return compared != 0 ? compared < 0 : a.index < b.index;
    });

    std::vector<InstalledGame> result;
    result.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && compare_bytes(key_of(order[i]), key_of(order[i - 1])) == 0) continue;
        result.push_back(std::move(found[order[i].index]));
    }
    return result;
}
