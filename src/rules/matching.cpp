// Normalised names and the matcher that ties a found game to its record.
#include "rules/matching.hpp"

#include <algorithm>
#include <array>
#include <vector>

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

// The letters and digits `text` holds, a bit each (a-z, then 0-9); any other byte sets the top
// bit, which no normalised name has.
std::uint64_t letters_held(std::string_view text) {
    std::uint64_t held = 0;
    for (char c : text) {
        if (c >= 'a' && c <= 'z') {
            held |= std::uint64_t{1} << (c - 'a');
        } else if (c >= '0' && c <= '9') {
            held |= std::uint64_t{1} << (26 + c - '0');
        } else {
            held |= std::uint64_t{1} << 63;
        }
    }
    return held;
}

struct MatchKey {
    const GameRules* record;
    std::string_view key;
    std::uint64_t letters;
};

// Every record's match keys in table order, each with the letters it holds: a name that lacks
// one of a key's letters cannot hold that key, which rules out most keys for most names
// without a search.
const std::vector<MatchKey>& match_keys() {
    static const std::vector<MatchKey> keys = [] {
        std::vector<MatchKey> all;
        for (const GameRules& record : GAME_RULES) {
            for (std::string_view key : record.match_keys) all.push_back({&record, key, letters_held(key)});
        }
        return all;
    }();
    return keys;
}

const GameRules* find_rules_by_normalised(std::string_view normalised) {
    const std::uint64_t held = letters_held(normalised);
    for (const MatchKey& key : match_keys()) {
        if ((key.letters & ~held) != 0 || key.key.size() > normalised.size()) continue;
        if (key_hits(key.key, normalised)) return key.record;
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
