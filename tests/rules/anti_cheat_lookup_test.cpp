// Tests of the lookup of the public list's anti-cheats by Steam app id and Epic namespace, and
// of the shape of the generated table the lookup searches.
#include "rules/anti_cheat_lookup.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "rules/anti_cheat_list.hpp"

namespace {

// Joins the names with "|" so that a whole list is compared in one go.
std::string joined(std::span<const std::string_view> names) {
    std::string result;
    for (std::string_view name : names) {
        if (!result.empty()) result += "|";
        result += name;
    }
    return result;
}

std::string ascii_lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

// The expected names are the list's own (games.json at ec5f12ff), spelt as the table shows them.
TEST(AntiCheatLookup, SteamApps) {
    struct Case {
        std::uint32_t app_id;
        std::string_view expected;
    };
    const Case cases[] = {
        // One entry, one name, and the smallest and largest ids of the list.
        {976730, "Easy Anti-Cheat"},
        {10, "VAC"},
        {3659280, "Easy Anti-Cheat"},
        // One entry, several names, in the list's order.
        {578080, "Zakynthos|BattlEye|UNCHEATER"},
        {1973710, "Anti-Cheat Expert|CrackProof|WFSDrv"},
        // Listed by two entries: the first entry's names, then the second's new ones.
        {359550, "FairFight|BattlEye|R6 ShieldGuard"},
        {1056640, "nProtect GameGuard|XIGNCODE3"},
        {813820, "Easy Anti-Cheat"},
        // The second entry names only "Unknown (Custom)", which is left out.
        {961200, "Easy Anti-Cheat"},
        // Spellings made one: Valve Anti-Cheat, RICOCHET, Punkbuster, Crackproof, Uncheater.
        {500, "VAC"},
        {1962663, "Ricochet"},
        {2933620, "Treyarch Anti-Cheat|Ricochet"},
        {32770, "PunkBuster"},
        {1252600, "CrackProof|WFSDrv"},
        {2951690, "UNCHEATER"},
        // Listed, but only as "Unknown (Custom)".
        {230410, ""},
        // Not listed: next to the ends, between two listed ids, and the ends of the range.
        {9, ""},
        {11, ""},
        {15, ""},
        {3659279, ""},
        {3659281, ""},
        {0, ""},
        {4294967295u, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app_id);
        EXPECT_EQ(joined(anti_cheats_for_steam_app(c.app_id)), c.expected);
    }
}

TEST(AntiCheatLookup, EpicNamespaces) {
    struct Case {
        std::string_view catalog_namespace;
        std::string_view expected;
    };
    const Case cases[] = {
        {"fn", "Easy Anti-Cheat"},
        {"ark", "BattlEye|VAC"},
        {"9361c8c6d2f34b42b5f2f61093eedf48", "Zakynthos|BattlEye|UNCHEATER"},
        // Listed by two entries.
        {"carnation", "FairFight|BattlEye|R6 ShieldGuard"},
        // The first and the last namespace in byte order.
        {"03ecca4e19a9483aa05b3d99948c43ce", "FairFight"},
        {"sundrop", "Easy Anti-Cheat"},
        // Listed, but only as "Unknown (Custom)".
        {"244aaaa06bfa49d088205b13b9d2d115", ""},
        // Not listed: other case, a prefix, more bytes, a NUL inside, empty, before and after all.
        {"FN", ""},
        {"Fn", ""},
        {"03ECCA4E19A9483AA05B3D99948C43CE", ""},
        {"f", ""},
        {"fn ", ""},
        {std::string_view("fn\0", 3), ""},
        {"", ""},
        {"0", ""},
        {"zzz", ""},
        {"\xff", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catalog_namespace);
        EXPECT_EQ(joined(anti_cheats_for_epic_namespace(c.catalog_namespace)), c.expected);
    }
}

// What the binary search and the spans rely on, and what the spelling rules promise, for
// every row of the table.
TEST(AntiCheatLookup, TableShape) {
    std::set<const char*> name_storage;
    std::set<std::string> folded;
    for (std::string_view name : ANTI_CHEAT_NAMES) {
        name_storage.insert(name.data());
        EXPECT_TRUE(folded.insert(ascii_lower(name)).second) << name << ": two spellings of one name";
        EXPECT_FALSE(name.empty());
    }
    for (std::string_view left_out : {"valve anti-cheat", "unknown (custom)", "custom (unknown)"}) {
        EXPECT_EQ(folded.count(std::string(left_out)), 0u) << left_out;
    }
    // Names are stored once: every run points into the characters of ANTI_CHEAT_NAMES.
    for (std::string_view name : ANTI_CHEAT_NAME_LISTS) {
        EXPECT_EQ(name_storage.count(name.data()), 1u) << name;
    }

    auto check_names = [&](AntiCheatNames names) {
        ASSERT_GE(names.count, 1u);
        ASSERT_LE(std::size_t{names.first} + names.count, ANTI_CHEAT_NAME_LISTS.size());
        std::set<std::string_view> seen;
        for (std::size_t i = names.first; i < std::size_t{names.first} + names.count; ++i) {
            EXPECT_TRUE(seen.insert(ANTI_CHEAT_NAME_LISTS[i]).second) << ANTI_CHEAT_NAME_LISTS[i] << " twice";
        }
    };
    for (std::size_t i = 0; i < ANTI_CHEAT_STEAM_APPS.size(); ++i) {
        SCOPED_TRACE(ANTI_CHEAT_STEAM_APPS[i].app_id);
        if (i > 0) {
            EXPECT_LT(ANTI_CHEAT_STEAM_APPS[i - 1].app_id, ANTI_CHEAT_STEAM_APPS[i].app_id);
        }
        check_names(ANTI_CHEAT_STEAM_APPS[i].names);
    }
    for (std::size_t i = 0; i < ANTI_CHEAT_EPIC_NAMESPACES.size(); ++i) {
        SCOPED_TRACE(ANTI_CHEAT_EPIC_NAMESPACES[i].catalog_namespace);
        EXPECT_FALSE(ANTI_CHEAT_EPIC_NAMESPACES[i].catalog_namespace.empty());
        if (i > 0) {
            EXPECT_LT(ANTI_CHEAT_EPIC_NAMESPACES[i - 1].catalog_namespace,
                      ANTI_CHEAT_EPIC_NAMESPACES[i].catalog_namespace);
        }
        check_names(ANTI_CHEAT_EPIC_NAMESPACES[i].names);
    }
    EXPECT_EQ(ANTI_CHEAT_LIST_DATE, "2026-04-20");
    EXPECT_EQ(ANTI_CHEAT_LIST_COMMIT.substr(0, 8), "ec5f12ff");
}

} // namespace
