// Fuzzes the reader of Steam's quoted key/value text and the app manifest acceptance.
//
// The pairs must be those of a plain character walk over each line (the reader's own
// definition, written here without its shortcuts); with valid UTF-8 input every key and value
// is valid UTF-8. A manifest is accepted exactly when its first "appid" pair parses as an
// unsigned 32-bit number not in the skip list and its first "name" pair, lower-cased, holds no
// skip word; the game then carries that id and that name unchanged.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.hpp"
#include "scan/game_place.hpp"
#include "scan/install_folder.hpp"
#include "scan/quoted_pairs.hpp"
#include "scan/steam.hpp"
#include "text/lower_case.hpp"

namespace {

constexpr std::array<std::uint32_t, 6> SKIP_APP_IDS = {228980, 1070560, 1391110, 1628350, 1493710, 431960};
constexpr std::array<std::string_view, 8> SKIP_WORDS = {
    "redistributable",  "steamworks", "steam linux runtime", "proton",
    "dedicated server", " sdk",       "soundtrack",          "steamvr",
};

// The pair of one line: a quote closes the open token or opens one; inside quotes a '\' takes
// the next byte as it is (a '\' that ends the line ends it); outside quotes everything else is
// ignored. Exactly two closed tokens make a pair. Every delimiter is ASCII, so walking bytes
// is walking characters.
void reference_line(std::string_view line, std::vector<QuotedPair>& pairs) {
    bool inside = false;
    std::string token;
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            if (inside) {
                tokens.push_back(token);
                token.clear();
            }
            inside = !inside;
        } else if (inside && c == '\\') {
            if (i + 1 == line.size()) break;
            token += line[++i];
        } else if (inside) {
            token += c;
        }
    }
    if (tokens.size() == 2) pairs.emplace_back(tokens[0], tokens[1]);
}

std::vector<QuotedPair> reference_pairs(std::string_view text) {
    std::vector<QuotedPair> pairs;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t line_feed = text.find('\n', start);
        if (line_feed == std::string_view::npos) {
            reference_line(text.substr(start), pairs);
            break;
        }
        std::string_view line = text.substr(start, line_feed - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        reference_line(line, pairs);
        start = line_feed + 1;
    }
    return pairs;
}

const QuotedPair* first_pair(const std::vector<QuotedPair>& pairs, std::string_view key) {
    for (const QuotedPair& pair : pairs) {
        if (ref::equals_ascii_ci(pair.first, key)) return &pair;
    }
    return nullptr;
}

bool has_skip_word(const std::string& name) {
    const std::string lower = to_lower_full(name);
    return std::any_of(SKIP_WORDS.begin(), SKIP_WORDS.end(),
                       [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

bool is_skipped_id(std::uint32_t id) {
    return std::find(SKIP_APP_IDS.begin(), SKIP_APP_IDS.end(), id) != SKIP_APP_IDS.end();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz_text(data, size);

    const std::vector<QuotedPair> pairs = read_quoted_pairs(text);
    const std::vector<QuotedPair> expected = reference_pairs(text);
    FUZZ_CHECK(pairs == expected, "read_quoted_pairs gives the pairs of the character walk, in line order");
    if (ref::valid_utf8(text)) {
        for (const QuotedPair& pair : pairs) {
            FUZZ_CHECK(ref::valid_utf8(pair.first) && ref::valid_utf8(pair.second),
                       "valid UTF-8 input gives valid UTF-8 keys and values");
        }
    }
    for (const QuotedPair& pair : pairs) {
        FUZZ_CHECK(pair.first.find('\n') == std::string::npos && pair.second.find('\n') == std::string::npos,
                   "a pair comes from one line");
    }
    if (!expected.empty()) {
        std::vector<QuotedPair> first;
        for_each_quoted_pair(text, [&](std::string_view key, std::string_view value) {
            first.emplace_back(key, value);
            return false;
        });
        FUZZ_CHECK(first.size() == 1 && first[0] == expected[0], "the walk stops at the pair it is told to stop at");
    }

    const std::optional<InstalledGame> game = read_steam_manifest(text, "D:\\SteamLibrary");
    std::optional<InstalledGame> wanted;
    const QuotedPair* app_id_pair = first_pair(expected, "appid");
    const QuotedPair* name_pair = first_pair(expected, "name");
    if (app_id_pair != nullptr && name_pair != nullptr) {
        const std::optional<std::uint64_t> id = ref::parse_decimal(app_id_pair->second, "4294967295");
        if (id && !is_skipped_id(static_cast<std::uint32_t>(*id)) && !has_skip_word(name_pair->second)) {
            wanted = InstalledGame{name_pair->second, static_cast<std::uint32_t>(*id), SOURCE_STEAM};
        }
    }
    FUZZ_CHECK(game.has_value() == wanted.has_value(), "a manifest is accepted exactly when it describes a game");
    if (game) {
        FUZZ_CHECK(game->steam_app_id.has_value() && !is_skipped_id(*game->steam_app_id),
                   "an accepted manifest has an app id outside the skip list");
        FUZZ_CHECK(!has_skip_word(game->name), "an accepted manifest's lower-cased name holds no skip word");
        FUZZ_CHECK(game->name == wanted->name && game->steam_app_id == wanted->steam_app_id,
                   "the game carries the first \"name\" and the first \"appid\" unchanged");
        FUZZ_CHECK(game->source == SOURCE_STEAM, "the source is Steam");
        const ReportFacts facts = recorded_facts(game->place);
        FUZZ_CHECK(!facts.install_folder || install_folder_of(*facts.install_folder) == facts.install_folder,
                   "the folder is one the folder rule keeps unchanged");
        FUZZ_CHECK(facts.executables.empty() && !facts.epic_namespace, "a Steam game records its folder alone");
    }
    return 0;
}
