// The Steam source: the Steam folder from the registry, its libraries, their app manifests.
#include "scan/steam.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "scan/discovery.hpp"
#include "scan/registry.hpp"
#include "text/lower_case.hpp"
#include "text/utf.hpp"

namespace {

// Tools, runtimes and servers that Steam installs like games.
constexpr std::array<std::uint32_t, 6> STEAM_SKIP_APP_IDS = {228980, 1070560, 1391110, 1628350, 1493710, 431960};

// Matched against the lower-cased name as plain substrings, inside longer words too.
constexpr std::array<std::string_view, 8> STEAM_SKIP_WORDS = {
    "redistributable", "steamworks", "steam linux runtime", "proton",
    "dedicated server", " sdk", "soundtrack", "steamvr",
};

// One quoted token of a line: a view into the text while it holds no escape, otherwise
// the unescaped copy in `scratch`.
struct Token {
    std::string_view text;
    std::string scratch;
};

// Reads the quoted token whose opening quote is just before `p`, up to the line's `end`.
// Gives the position after the closing quote, or null when the token is never closed.
const char* read_token(const char* p, const char* end, Token& token) {
    const char* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
    const char* search_end = quote != nullptr ? quote : end;
    const char* backslash = static_cast<const char*>(std::memchr(p, '\\', static_cast<std::size_t>(search_end - p)));
    if (backslash == nullptr) {
        if (quote == nullptr) return nullptr;
        token.text = std::string_view(p, static_cast<std::size_t>(quote - p));
        return quote + 1;
    }
    token.scratch.clear();
    for (;;) {
        // Here `backslash` is the next escape before `quote` (or before the end).
        token.scratch.append(p, backslash);
        if (backslash + 1 == end) return nullptr; // a '\' that ends the line ends it unclosed
        token.scratch += backslash[1];
        p = backslash + 2;
        if (quote != nullptr && quote < p) {
            quote = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
        }
        search_end = quote != nullptr ? quote : end;
        backslash = static_cast<const char*>(std::memchr(p, '\\', static_cast<std::size_t>(search_end - p)));
        if (backslash == nullptr) {
            if (quote == nullptr) return nullptr;
            token.scratch.append(p, quote);
            token.text = token.scratch;
            return quote + 1;
        }
    }
}

// Hands `emit` the pair of one line, [p, end), when it holds exactly two complete tokens;
// false when `emit` wants no more.
template <typename Emit>
bool read_line(const char* p, const char* end, std::array<Token, 3>& tokens, Emit& emit) {
    std::size_t count = 0;
    while (p < end) {
        // Outside quotes everything but a quote is ignored, a '\' too.
        const char* open = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
        if (open == nullptr) break;
        // A token left open at the end of the line does not count, so a third one must
        // be read to its end before the line is known to give no pair.
        p = read_token(open + 1, end, tokens[count]);
        if (p == nullptr) break;
        if (++count == 3) return true;
    }
    if (count == 2) return emit(tokens[0].text, tokens[1].text);
    return true;
}

// Hands `emit` each pair of `text` in order until it returns false.
template <typename Emit>
void for_each_quoted_pair(std::string_view text, Emit emit) {
    std::array<Token, 3> tokens;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* line_feed = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* line_end = line_feed != nullptr ? line_feed : end;
        // Only a '\r' right before the '\n' goes with it; a lone one is part of the line.
        if (line_feed != nullptr && line_end > p && line_end[-1] == '\r') --line_end;
        if (!read_line(p, line_end, tokens, emit)) return;
        if (line_feed == nullptr) break;
        p = line_feed + 1;
    }
}

// Whether `text` is an unsigned 32-bit decimal: an optional '+', then ASCII digits only.
std::optional<std::uint32_t> parse_app_id(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

bool is_app_manifest_name(std::string_view file_name) {
    std::string lower = to_lower_full(file_name);
    return lower.starts_with("appmanifest_") && lower.ends_with(".acf");
}

// The text of the file at `path`; none when it cannot be read or is not valid UTF-8.
std::optional<std::string> read_text_file(const Files& files, const std::string& path) {
    std::optional<std::string> text = files.read_file(path);
    if (text && !is_valid_utf8(*text)) text.reset();
    return text;
}

} // namespace

std::vector<QuotedPair> read_quoted_pairs(std::string_view text) {
    std::vector<QuotedPair> pairs;
    // Steam's files hold about one pair for every few dozen bytes.
    pairs.reserve(text.size() / 32 + 1);
    for_each_quoted_pair(text, [&](std::string_view key, std::string_view value) {
        pairs.emplace_back(std::string(key), std::string(value));
        return true;
    });
    return pairs;
}

std::optional<InstalledGame> read_steam_manifest(std::string_view text) {
    // Only the first "appid" and the first "name" count, so the walk stops once it has both.
    std::optional<std::string> app_id_text, name;
    for_each_quoted_pair(text, [&](std::string_view key, std::string_view value) {
        if (!app_id_text && equals_ascii_ci(key, "appid")) {
            app_id_text = std::string(value);
        } else if (!name && equals_ascii_ci(key, "name")) {
            name = std::string(value);
        }
        return !(app_id_text && name);
    });
    if (!app_id_text) return std::nullopt;
    std::optional<std::uint32_t> app_id = parse_app_id(*app_id_text);
    if (!app_id) return std::nullopt;
    if (!name) return std::nullopt;
    if (std::find(STEAM_SKIP_APP_IDS.begin(), STEAM_SKIP_APP_IDS.end(), *app_id) != STEAM_SKIP_APP_IDS.end()) {
        return std::nullopt;
    }
    std::string lower = to_lower_full(*name);
    for (std::string_view word : STEAM_SKIP_WORDS) {
        if (lower.find(word) != std::string::npos) return std::nullopt;
    }
    return InstalledGame{std::move(*name), app_id, SOURCE_STEAM};
}

void add_steam_games(const Platform& machine, std::vector<InstalledGame>& found) {
    RegistryRoot current_user{machine.registry, HKEY_CURRENT_USER_ROOT};
    std::optional<OpenKey> key = open_key(current_user, "Software\\Valve\\Steam", RegistryView::Default);
    if (!key) return;
    std::optional<std::string> steam_path = read_string_value(*key, "SteamPath");
    if (!steam_path) {
        close_key(*key);
        return;
    }
    std::string steam_folder = std::move(*steam_path);
    std::replace(steam_folder.begin(), steam_folder.end(), '/', '\\');

    std::vector<std::string> libraries{steam_folder};
    std::string library_list =
        read_text_file(machine.files, join_path(steam_folder, "steamapps\\libraryfolders.vdf")).value_or("");
    for (QuotedPair& pair : read_quoted_pairs(library_list)) {
        if (!equals_ascii_ci(pair.first, "path")) continue;
        // Only ASCII case is forgiven: a trailing '\' or a '/' makes another library.
        bool known = std::any_of(libraries.begin(), libraries.end(),
                                 [&](const std::string& library) { return equals_ascii_ci(library, pair.second); });
        if (!known) libraries.push_back(std::move(pair.second));
    }

    for (const std::string& library : libraries) {
        std::optional<std::vector<FolderEntry>> entries = machine.files.list_folder(join_path(library, "steamapps"));
        if (!entries) continue;
        for (const FolderEntry& entry : *entries) {
            if (!is_app_manifest_name(entry.name)) continue;
            // The listing's path, which opens the file even when its name is not valid Unicode.
            std::optional<std::string> text = read_text_file(machine.files, entry.path);
            if (!text) continue;
            if (std::optional<InstalledGame> game = read_steam_manifest(*text)) found.push_back(std::move(*game));
        }
    }
    close_key(*key);
}
