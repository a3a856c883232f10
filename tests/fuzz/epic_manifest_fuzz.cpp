// Fuzzes what the Epic Games source accepts from one launcher manifest.
//
// A manifest is accepted exactly when it is valid UTF-8 without byte-order mark or NUL, one
// JSON document, whose "AppCategories" is an array whose strings hold "games", no "addons"
// and nothing containing "plugin", whose "bIsIncompleteInstall" is not the boolean true and
// whose "DisplayName" is a string; the game is then named by that string unchanged, has no
// Steam app id and the source "Epic Games". Text after an accepted document rejects it.
// Reading only the members a manifest is judged by accepts exactly the documents the whole
// parse accepts and gives those members as the whole document has them.
#include <exception>
#include <string>

#include "fuzz_check.hpp"
#include "scan/epic.hpp"
#include "text/json.hpp"

namespace {

const JsonValue& at(const JsonValue& value, const char* key) {
    static const JsonValue NOTHING;
    if (!value.is_object()) return NOTHING;
    auto found = value.find(key);
    return found == value.end() ? NOTHING : *found;
}

std::optional<std::string> expected_name(std::string_view text) {
    if (!ref::valid_utf8(text) || text.starts_with("\xEF\xBB\xBF") || text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const JsonValue document = JsonValue::parse(text, nullptr, false, false);
    if (document.is_discarded()) return std::nullopt;
    const JsonValue& categories = at(document, "AppCategories");
    if (!categories.is_array()) return std::nullopt;
    bool games = false;
    for (const JsonValue& category : categories) {
        if (!category.is_string()) continue;
        const auto& name = category.get_ref<const std::string&>();
        if (name == "addons" || name.find("plugin") != std::string::npos) return std::nullopt;
        games = games || name == "games";
    }
    if (!games) return std::nullopt;
    const JsonValue& incomplete = at(document, "bIsIncompleteInstall");
    if (incomplete.is_boolean() && incomplete.get<bool>()) return std::nullopt;
    const JsonValue& display_name = at(document, "DisplayName");
    if (!display_name.is_string()) return std::nullopt;
    return display_name.get<std::string>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz_text(data, size);
    try {
        constexpr std::string_view NAMES[] = {"AppCategories",   "bIsIncompleteInstall", "DisplayName",
                                              "InstallLocation", "LaunchExecutable",     "CatalogNamespace"};
        const std::optional<JsonValue> whole = parse_json_document(text);
        const std::optional<JsonValue> some = parse_json_members(text, NAMES);
        FUZZ_CHECK(whole.has_value() == some.has_value(), "members are read exactly from whole documents");
        if (whole) {
            for (std::string_view name : NAMES) {
                FUZZ_CHECK(member(*whole, name) == member(*some, name), "a member read alone is the document's");
            }
            FUZZ_CHECK(some->is_object() == whole->is_object() && (some->is_object() || some->is_null()),
                       "of a document that is no object nothing is kept");
        }
        const std::optional<InstalledGame> game = read_epic_manifest(text);
        const std::optional<std::string> wanted = expected_name(text);
        FUZZ_CHECK(game.has_value() == wanted.has_value(), "a manifest is accepted exactly when it marks a full game");
        if (!game) return 0;
        FUZZ_CHECK(game->name == *wanted, "the game is named by \"DisplayName\" unchanged");
        FUZZ_CHECK(ref::valid_utf8(game->name), "the name is valid UTF-8");
        FUZZ_CHECK(!game->steam_app_id && game->source == SOURCE_EPIC, "no Steam app id, source Epic Games");
        FUZZ_CHECK(!read_epic_manifest(std::string(text) + "}"), "text after the document rejects the manifest");
        FUZZ_CHECK(read_epic_manifest(std::string(text) + "\r\n").has_value(), "white space after it does not");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "exception: %s\n", error.what());
        FUZZ_CHECK(false, "no exception escapes reading a manifest");
    }
    return 0;
}
