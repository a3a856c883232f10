// Where a source found a game, and what it recorded there that only the game's report uses,
// kept in one compact text per game; and the facts recorded there made whole for a report.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The kinds of place: nothing kept, facts the source recorded at start-up, or a registry key
// whose values a report reads.
enum class PlaceKind : char { None, Recorded, GogKey, UninstallKey };

// One game's place, in a single text: its kind, then either the recorded facts, each behind its
// length, or the name of the registry subkey where the source found the game.
class GamePlace {
public:
    GamePlace() = default;

    // The facts a source recorded at start-up: its install folder (already normalised by
    // `install_folder_of`), its executables and its Epic Games store id, each when it has them.
    static GamePlace recorded(const std::optional<std::string>& folder, std::span<const std::string> executables,
                              const std::optional<std::string>& epic_namespace = std::nullopt);
    // The GOG game whose subkey of GOG's Games key is `subkey`.
    static GamePlace gog_key(std::string_view subkey);
    // The program whose subkey of the Uninstall key of the root `root_index` (the root's index in
    // the roots that source reads, from 0) is `subkey`.
    static GamePlace uninstall_key(std::uint8_t root_index, std::string_view subkey);

    PlaceKind kind() const;
    // For `Recorded`: the facts, in the order given; none or empty for any other kind.
    std::optional<std::string_view> folder() const;
    std::vector<std::string_view> executables() const;
    std::optional<std::string_view> epic_namespace() const;
    // For `UninstallKey`: the index of its root in the roots the Uninstall source reads; 0 for
    // any other kind.
    std::uint8_t uninstall_root_index() const;
    // For the registry kinds: the subkey's name.
    std::string_view subkey() const;

    bool operator==(const GamePlace&) const = default;

private:
    explicit GamePlace(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

// What a game's report uses from its source, whole.
struct ReportFacts {
    // The game's folder as the source recorded it, normalised by `install_folder_of`; none
    // when the source records none or what it records is no absolute path on a drive.
    std::optional<std::string> install_folder;
    // The executables the source names, in its order: file names, except the Epic Games
    // source's, which are paths relative to the folder as recorded ("Binaries/Win64/x.exe").
    std::vector<std::string> executables;
    // The Epic Games store id of the game ("CatalogNamespace"); set only by that source.
    std::optional<std::string> epic_namespace;

    bool operator==(const ReportFacts&) const = default;
};

// The facts recorded at `place`; nothing for a place of another kind.
ReportFacts recorded_facts(const GamePlace& place);
