// Binary search in the constant table of the list's anti-cheats.
#include "rules/anti_cheat_lookup.hpp"

#include <algorithm>

#include "rules/anti_cheat_list.hpp"

namespace {

std::span<const std::string_view> names_of(AntiCheatNames names) {
    return std::span<const std::string_view>(ANTI_CHEAT_NAME_LISTS).subspan(names.first, names.count);
}

} // namespace

std::span<const std::string_view> anti_cheats_for_steam_app(std::uint32_t app_id) {
    const auto row = std::ranges::lower_bound(ANTI_CHEAT_STEAM_APPS, app_id, {}, &SteamAntiCheats::app_id);
    if (row == ANTI_CHEAT_STEAM_APPS.end() || row->app_id != app_id) return {};
    return names_of(row->names);
}

std::span<const std::string_view> anti_cheats_for_epic_namespace(std::string_view catalog_namespace) {
    // Not case-folded: the manifest and the list both copy the store's id as it is, and
    // string_view's order compares bytes as unsigned, the order the generator sorts by.
    const auto row =
        std::ranges::lower_bound(ANTI_CHEAT_EPIC_NAMESPACES, catalog_namespace, {}, &EpicAntiCheats::catalog_namespace);
    if (row == ANTI_CHEAT_EPIC_NAMESPACES.end() || row->catalog_namespace != catalog_namespace) return {};
    return names_of(row->names);
}
