// Normalised names and the matcher that ties a found game to its record.
#include "rules/matching.hpp"

#include <algorithm>
#include <array>

namespace {

// "rust" is contained in too many unrelated names (Rustic Farm, Trust Me) to be a
// containment key, so it only matches the bare name.
constexpr std::string_view EXACT_ONLY_KEY = "rust";

bool key_hits(std::string_view key, std::string_view normalised) {
    if (key == EXACT_ONLY_KEY) return normalised == key;
    return normalised.find(key) != std::string_view::npos;
}

// Calls `put` with each byte of `normalise_name(text)`, in order.
template <typename Put>
void for_each_normalised_byte(std::string_view text, Put put) {
    // Every byte of a multi-byte UTF-8 sequence is at or above 0x80, so looking at bytes
    // drops each non-ASCII character whole, whatever letter it stands for.
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') {
            put(static_cast<char>(c - 'A' + 'a'));
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            put(c);
        }
    }
}

const GameRules* find_rules_by_normalised(std::string_view normalised) {
    for (const GameRules& record : GAME_RULES) {
        for (std::string_view key : record.match_keys) {
            if (key.size() <= normalised.size() && key_hits(key, normalised)) return &record;
        }
    }
    return nullptr;
}

const GameRules* find_rules_by_name(std::string_view name) {
    // A name is normalised on the stack when it fits, as every game of a scan is matched.
    std::array<char, 256> small;
    if (name.size() > small.size()) return find_rules_by_normalised(normalise_name(name));
    std::size_t size = 0;
    for_each_normalised_byte(name, [&](char c) { small[size++] = c; });
    return find_rules_by_normalised(std::string_view(small.data(), size));
}

} // namespace

std::string normalise_name(std::string_view text) {
    std::string result;
    append_normalised_name(result, text);
    return result;
}

void append_normalised_name(std::string& out, std::string_view text) {
    for_each_normalised_byte(text, [&](char c) { out += c; });
}

const GameRules* find_rules(std::optional<std::uint32_t> steam_app_id, std::string_view name) {
    if (steam_app_id) {
        for (const GameRules& record : GAME_RULES) {
            if (std::ranges::find(record.steam_app_ids, *steam_app_id) != record.steam_app_ids.end()) return &record;
        }
    }
    return find_rules_by_name(name);
}

bool is_known_game(std::string_view name) { return find_rules_by_name(name) != nullptr; }
