// The Uninstall source: programs Windows lists as installed, kept when a known publisher or
// a known game.
#include "scan/uninstall.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/matching.hpp"
#include "scan/install_folder.hpp"
#include "scan/registry.hpp"
#include "text/lower_case.hpp"
#include "text/utf8_decode.hpp"

namespace {

constexpr std::string_view UNINSTALL_KEY = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

struct UninstallRoot {
    RegHandle root;
    RegistryView view;
};

// The machine's 64-bit view first, so that its entry of a program listed in both views is
// the one the merge keeps.
constexpr std::array<UninstallRoot, 3> UNINSTALL_ROOTS{{
    {HKEY_LOCAL_MACHINE_ROOT, RegistryView::Wow64_64},
    {HKEY_LOCAL_MACHINE_ROOT, RegistryView::Wow64_32},
    {HKEY_CURRENT_USER_ROOT, RegistryView::Default},
}};

// Subkeys that Steam and Ubisoft Connect write for their own games, which those sources find.
constexpr std::array<std::string_view, 2> UNINSTALL_SKIP_PREFIXES{"Steam App", "Uplay Install"};

// Launchers, anti-cheat services, runtimes and tools rather than games, matched as whole words
// (so "Dragon Age: Origins" is no "origin", and Riot's "Riot Vanguard" goes by its full name
// so that "Call of Duty: Vanguard" stays). A whole word is no longer found inside another, so
// Battlestate's "BsgLauncher" and the plural "Redistributables" are words of their own.
constexpr std::array<std::string_view, 16> UNINSTALL_SKIP_WORDS{
    "battle.net",       "ea app",     "origin",    "riot client",   "riot vanguard", "launcher",
    "bsglauncher",      "anti-cheat", "anticheat", "easyanticheat", "battleye",      "redistributable",
    "redistributables", "uninstall",  "helper",    "studio",
};

struct PublisherLabel {
    std::string_view word;
    std::string_view label;
};

constexpr std::array<PublisherLabel, 7> PUBLISHER_LABELS{{
    {"electronic arts", SOURCE_EA},
    {"blizzard", SOURCE_BATTLE_NET},
    {"activision", SOURCE_BATTLE_NET},
    {"battlestate", SOURCE_BSG},
    {"roblox", SOURCE_ROBLOX},
    {"mojang", SOURCE_MINECRAFT},
    {"microsoft studios", SOURCE_MINECRAFT},
}};

bool has_skipped_prefix(std::string_view subkey) {
    for (std::string_view prefix : UNINSTALL_SKIP_PREFIXES) {
        if (subkey.starts_with(prefix)) return true;
    }
    return false;
}

// The words of PUBLISHER_LABELS, in its order.
constexpr auto PUBLISHER_WORDS = [] {
    std::array<std::string_view, PUBLISHER_LABELS.size()> words{};
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = PUBLISHER_LABELS[i].word;
    return words;
}();

// Whether the character that begins at `pos` of `text` is a letter or a digit; false at the end.
bool letter_or_digit_at(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return false;
    const Utf8Step step = decode_utf8(text, pos);
    return step.valid && is_letter_or_digit(step.code_point);
}

// Whether the character that ends just before `pos` of `text` is a letter or a digit.
bool letter_or_digit_before(std::string_view text, std::size_t pos) {
    if (pos == 0) return false;
    std::size_t start = pos - 1;
    while (start > 0 && pos - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const Utf8Step step = decode_utf8(text, start);
    return step.valid && start + step.length == pos && is_letter_or_digit(step.code_point);
}

// The position after the run of characters that are no letter or digit at `pos` of `text`.
std::size_t after_gap(std::string_view text, std::size_t pos) {
    while (pos < text.size() && !letter_or_digit_at(text, pos)) pos += decode_utf8(text, pos).length;
    return pos;
}

// Whether the words of `skip_word` (ASCII letters and digits, lower case, between other ASCII
// bytes) are whole words of `text` one after another: each begins and ends where no letter or
// digit stands beside it, and only characters that are none stand between two of them.
bool holds_words(std::string_view text, std::string_view skip_word) {
    std::array<std::string_view, 4> wanted{};
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < skip_word.size() && count < wanted.size();) {
        const auto is_word_byte = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
        while (pos < skip_word.size() && !is_word_byte(skip_word[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < skip_word.size() && is_word_byte(skip_word[pos])) ++pos;
        if (pos > start) wanted[count++] = skip_word.substr(start, pos - start);
    }
    if (count == 0) return false;
    for (std::size_t at = text.find(wanted[0]); at != std::string_view::npos; at = text.find(wanted[0], at + 1)) {
        if (letter_or_digit_before(text, at)) continue;
        std::size_t pos = at;
        bool whole = true;
        for (std::size_t k = 0; k < count && whole; ++k) {
            if (k > 0) pos = after_gap(text, pos);
            whole =
                text.substr(pos, wanted[k].size()) == wanted[k] && !letter_or_digit_at(text, pos + wanted[k].size());
            pos += wanted[k].size();
        }
        if (whole) return true;
    }
    return false;
}

bool has_skip_word(std::string_view display_name) {
    const std::string lower = to_lower_full(display_name);
    return std::any_of(UNINSTALL_SKIP_WORDS.begin(), UNINSTALL_SKIP_WORDS.end(),
                       [&](std::string_view skip_word) { return holds_words(lower, skip_word); });
}

// The label of the first publisher word found, else "Installed" for a known game; none
// for any other program.
std::optional<std::string_view> choose_label(std::string_view display_name, std::string_view publisher) {
    const std::size_t word = first_word_in_lower_case(publisher, PUBLISHER_WORDS);
    if (word < PUBLISHER_LABELS.size()) return PUBLISHER_LABELS[word].label;
    if (is_known_game(display_name)) return SOURCE_INSTALLED;
    return std::nullopt;
}

// The program file that a "DisplayIcon" value names when it is an .exe: the value without its
// quotes or its icon index (",0", ",-101"); none for an icon file, a folder or nothing.
std::optional<std::string_view> icon_executable(std::string_view icon) {
    if (icon.starts_with('"')) {
        const std::size_t close = icon.find('"', 1);
        icon = icon.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    } else if (const std::size_t comma = icon.rfind(','); comma != std::string_view::npos) {
        std::string_view index = icon.substr(comma + 1);
        if (index.starts_with('-')) index.remove_prefix(1);
        if (!index.empty() && index.find_first_not_of("0123456789") == std::string_view::npos) {
            icon = icon.substr(0, comma);
        }
    }
    if (icon.size() < 4 || !equals_ascii_ci(icon.substr(icon.size() - 4), ".exe")) return std::nullopt;
    return icon;
}

// The folder of a program kept as a game: its "InstallLocation", or when that is missing or
// empty, the folder of the .exe its "DisplayIcon" names, which is then its executable too.
void read_install_place(const OpenKey& program, ReportFacts& facts) {
    const std::optional<std::string> location = read_string_value(program, "InstallLocation");
    if (location && !location->empty()) {
        facts.install_folder = install_folder_of(*location);
        return;
    }
    const std::optional<std::string> icon = read_string_value(program, "DisplayIcon");
    if (!icon) return;
    const std::optional<std::string_view> executable = icon_executable(*icon);
    if (!executable) return;
    const std::string_view name = file_name_of(*executable);
    add_executable(facts.executables, name);
    // The folder with its separator, so that the folder of "C:\game.exe" is the root "C:\".
    facts.install_folder = install_folder_of(executable->substr(0, executable->size() - name.size()));
}

// The texts read from one subkey after another, kept so that their blocks serve every subkey.
struct UninstallBuffers {
    std::string subkey;
    std::string display_name;
    std::string publisher;
};

// The entry that the subkey `buffers.subkey` of the open Uninstall key adds, if any. Every test
// is a pure function of the subkey's name and values, so they run cheapest first: the name
// before the subkey is opened, and "SystemComponent" only for a program that would otherwise be
// kept, which spares two queries for most of a machine's programs.
std::optional<InstalledGame> read_uninstall_entry(const OpenKey& uninstall, UninstallBuffers& buffers,
                                                  std::uint8_t root, RegistryView view) {
    if (has_skipped_prefix(buffers.subkey)) return std::nullopt;
    std::optional<OpenKey> program = open_key(uninstall, buffers.subkey, view);
    if (!program) return std::nullopt;
    if (!read_string_value_into(*program, "DisplayName", buffers.display_name) || has_skip_word(buffers.display_name)) {
        return std::nullopt;
    }
    if (!read_string_value_into(*program, "Publisher", buffers.publisher)) buffers.publisher.clear();
    std::optional<std::string_view> label = choose_label(buffers.display_name, buffers.publisher);
    if (!label) return std::nullopt;
    // Only the number 1 hides a program; a text "1" is no 32-bit number and does not.
    if (read_u32_value(*program, "SystemComponent") == 1u) return std::nullopt;
    // Where it is installed is read only for its report, from the subkey kept here.
    return InstalledGame{*label == SOURCE_ROBLOX ? std::string(SOURCE_ROBLOX) : buffers.display_name, std::nullopt,
                         *label, GamePlace::uninstall_key(root, buffers.subkey)};
}

} // namespace

void add_uninstall_games(const Platform& machine, std::vector<InstalledGame>& found) {
    for (std::uint8_t root = 0; root < UNINSTALL_ROOTS.size(); ++root) {
        const UninstallRoot& place = UNINSTALL_ROOTS[root];
        std::optional<OpenKey> uninstall =
            open_key(RegistryRoot{machine.registry, place.root}, UNINSTALL_KEY, place.view);
        if (!uninstall) continue;
        SubkeyNames names = subkey_names(*uninstall);
        UninstallBuffers buffers;
        while (names.next(buffers.subkey)) {
            if (std::optional<InstalledGame> game = read_uninstall_entry(*uninstall, buffers, root, place.view)) {
                found.push_back(std::move(*game));
            }
        }
    }
}

ReportFacts read_uninstall_facts(const Platform& machine, std::uint8_t root, std::string_view subkey) {
    ReportFacts facts;
    if (root >= UNINSTALL_ROOTS.size()) return facts;
    const UninstallRoot& place = UNINSTALL_ROOTS[root];
    // Registry key names hold no '\', so the program's key opens in one call.
    std::optional<OpenKey> program = open_key(RegistryRoot{machine.registry, place.root},
                                              std::string(UNINSTALL_KEY) + '\\' + std::string(subkey), place.view);
    if (!program) return facts;
    read_install_place(*program, facts);
    close_key(*program);
    return facts;
}
