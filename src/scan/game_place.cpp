// A game's place in one text, and the facts recorded in it.
#include "scan/game_place.hpp"

#include <utility>

namespace {

// The first byte of a place's text, per kind; the empty text is `None`.
constexpr char RECORDED = 'R';
constexpr char GOG_KEY = 'G';
constexpr char UNINSTALL_KEY = 'U';

// Flags of a recorded place: which of the optional facts follow.
constexpr char HAS_FOLDER = 1;
constexpr char HAS_NAMESPACE = 2;

// The bytes `field` takes behind its length.
std::size_t field_size(std::string_view field) {
    std::size_t size = field.size() + 1;
    for (std::size_t length = field.size(); length >= 0x80; length >>= 7) ++size;
    return size;
}

// Appends `field` behind its length, seven bits a byte, lowest first.
void put_field(std::string& text, std::string_view field) {
    std::size_t length = field.size();
    while (length >= 0x80) {
        text += static_cast<char>((length & 0x7F) | 0x80);
        length >>= 7;
    }
    text += static_cast<char>(length);
    text += field;
}

// The field at the start of `rest`, which is left after it.
std::string_view take_field(std::string_view& rest) {
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(rest.front());
        rest.remove_prefix(1);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
    }
    const std::string_view field = rest.substr(0, length);
    rest.remove_prefix(length);
    return field;
}

} // namespace

GamePlace GamePlace::recorded(const std::optional<std::string>& folder, std::span<const std::string> executables,
                              const std::optional<std::string>& epic_namespace) {
    if (!folder && executables.empty() && !epic_namespace) return {};
    // The text is made to its size at once: one block per game, with no room to spare.
    std::size_t size = 2;
    if (folder) size += field_size(*folder);
    if (epic_namespace) size += field_size(*epic_namespace);
    for (const std::string& executable : executables) size += field_size(executable);
    std::string text;
    text.reserve(size);
    text += RECORDED;
    text += static_cast<char>((folder ? HAS_FOLDER : 0) | (epic_namespace ? HAS_NAMESPACE : 0));
    if (folder) put_field(text, *folder);
    if (epic_namespace) put_field(text, *epic_namespace);
    for (const std::string& executable : executables) put_field(text, executable);
    return GamePlace(std::move(text));
}

GamePlace GamePlace::gog_key(std::string_view subkey) { return GamePlace(GOG_KEY + std::string(subkey)); }

GamePlace GamePlace::uninstall_key(std::uint8_t root_index, std::string_view subkey) {
    return GamePlace(std::string{UNINSTALL_KEY, static_cast<char>(root_index)} + std::string(subkey));
}

PlaceKind GamePlace::kind() const {
    if (text_.empty()) return PlaceKind::None;
    switch (text_.front()) {
    case RECORDED: return PlaceKind::Recorded;
    case GOG_KEY: return PlaceKind::GogKey;
    default: return PlaceKind::UninstallKey;
    }
}

std::optional<std::string_view> GamePlace::folder() const {
    if (kind() != PlaceKind::Recorded || (text_[1] & HAS_FOLDER) == 0) return std::nullopt;
    std::string_view rest = std::string_view(text_).substr(2);
    return take_field(rest);
}

std::optional<std::string_view> GamePlace::epic_namespace() const {
    if (kind() != PlaceKind::Recorded || (text_[1] & HAS_NAMESPACE) == 0) return std::nullopt;
    std::string_view rest = std::string_view(text_).substr(2);
    if ((text_[1] & HAS_FOLDER) != 0) take_field(rest);
    return take_field(rest);
}

std::vector<std::string_view> GamePlace::executables() const {
    std::vector<std::string_view> executables;
    if (kind() != PlaceKind::Recorded) return executables;
    std::string_view rest = std::string_view(text_).substr(2);
    if ((text_[1] & HAS_FOLDER) != 0) take_field(rest);
    if ((text_[1] & HAS_NAMESPACE) != 0) take_field(rest);
    while (!rest.empty()) executables.push_back(take_field(rest));
    return executables;
}

std::uint8_t GamePlace::uninstall_root_index() const {
    return kind() == PlaceKind::UninstallKey ? static_cast<std::uint8_t>(text_[1]) : 0;
}

std::string_view GamePlace::subkey() const {
    switch (kind()) {
    case PlaceKind::GogKey: return std::string_view(text_).substr(1);
    case PlaceKind::UninstallKey: return std::string_view(text_).substr(2);
    default: return {};
    }
}

ReportFacts recorded_facts(const GamePlace& place) {
    ReportFacts facts;
    if (const std::optional<std::string_view> folder = place.folder()) facts.install_folder = std::string(*folder);
    for (std::string_view executable : place.executables()) facts.executables.emplace_back(executable);
    if (const std::optional<std::string_view> store_id = place.epic_namespace())
        facts.epic_namespace = std::string(*store_id);
    return facts;
}
