// Fuzzes the strict JSON reading of the companion settings and the per-game evaluation of
// the six features.
//
// Reading: a document is accepted exactly when the text holds no byte-order mark and no NUL
// and is one JSON document, and the loader gives settings exactly then; any text after an accepted
// document makes it rejected, white space after it does not; every string is valid UTF-8;
// integer literals stay integers and the others doubles. Evaluation, for no executable, for
// cs2.exe and for the lower-cased "exe" of the first entry of "games": exactly six settings,
// each text valid UTF-8 and of the form its feature allows, `on` matching the text, and the
// same six as an evaluation written here from the settings' documented meaning.
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.hpp"
#include "settings/active_features.hpp"
#include "settings/companion_settings.hpp"
#include "support/fake_machine.hpp"
#include "text/json.hpp"
#include "text/lower_case.hpp"

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Whether `a` and `b` are the same tree, number forms included (nlohmann's own == holds 1
// and 1.0 equal).
bool same_tree(const JsonValue& a, const JsonValue& b) {
    // Unsigned, signed and floating numbers are separate types in nlohmann, so 1 against 1.0 ends
    // here and never reaches the lenient == in the default case.
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case JsonValue::value_t::object: {
        if (a.size() != b.size()) return false;
        auto left = a.begin();
        auto right = b.begin();
        // Only the left iterator is tested for the end; the size check above keeps the right one
        // in range. Members are compared pairwise, so both trees must list their keys in the same
        // order.
        for (; left != a.end(); ++left, ++right) {
            if (left.key() != right.key() || !same_tree(left.value(), right.value())) return false;
        }
        return true;
    }
    case JsonValue::value_t::array:
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!same_tree(a[i], b[i])) return false;
        }
        return true;
    default: return a == b;
    }
}

// Recurses through objects and arrays, checking member keys as well as values. Numbers, booleans
// and null hold no text and pass.
bool all_strings_valid(const JsonValue& value) {
    if (value.is_string()) return ref::valid_utf8(value.get_ref<const std::string&>());
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!ref::valid_utf8(it.key()) || !all_strings_valid(it.value())) return false;
        }
    }
    if (value.is_array()) {
        for (const JsonValue& element : value) {
            if (!all_strings_valid(element)) return false;
        }
    }
    return true;
}

// Follows how nlohmann's parser stores integers: one written without a minus is Unsigned, one with
// a minus is Signed, even -0.
enum class NumberForm { Unsigned, Signed, Double };

// The forms of the number literals of `text`, in order, by their spelling: a literal with a
// fraction or an exponent is a double; a non-negative integer that fits 64 bits unsigned, and
// a negative one that fits 64 bits signed, stay integers; any other integer is a double.
std::vector<NumberForm> literal_forms(std::string_view text) {
    // The scan relies on `text` already being accepted as JSON. Outside strings, a digit or '-'
    // can then only begin a number, and a separator or the end follows each number.
    std::vector<NumberForm> forms;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            // Strings are skipped so that digits inside them are not counted. A backslash takes
            // the next character with it, so the escaped quote in "a\"1" does not end the string
            // early.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        // The run of number characters is taken greedily: [1,-2.5e3] gives the literals 1 and
        // -2.5e3, and so the forms Unsigned and Double.
        const std::size_t start = i;
        while (i < text.size() && std::string_view("+-0123456789.eE").find(text[i]) != std::string_view::npos) ++i;
        const std::string_view literal = text.substr(start, i - start);
        if (literal.find_first_of(".eE") != std::string_view::npos) {
            forms.push_back(NumberForm::Double);
        } else if (literal[0] == '-') {
            // 9223372036854775808 is the largest magnitude a signed 64-bit integer holds.
            forms.push_back(ref::parse_decimal(literal.substr(1), "9223372036854775808") ? NumberForm::Signed
                                                                                         : NumberForm::Double);
        } else {
            // 18446744073709551615 still counts as Unsigned; one more, 18446744073709551616,
            // counts as Double.
            forms.push_back(ref::parse_decimal(literal, "18446744073709551615") ? NumberForm::Unsigned
                                                                                : NumberForm::Double);
        }
    }
    return forms;
}

// Appends in document order, to match literal_forms. The unsigned test must come first, because
// is_number_integer also holds for unsigned numbers. Objects are passed over, so the caller uses
// this only for texts without '{'.
void tree_forms(const JsonValue& value, std::vector<NumberForm>& forms) {
    if (value.is_number_unsigned())
        forms.push_back(NumberForm::Unsigned);
    else if (value.is_number_integer())
        forms.push_back(NumberForm::Signed);
    else if (value.is_number_float())
        forms.push_back(NumberForm::Double);
    else if (value.is_array()) {
        for (const JsonValue& element : value) tree_forms(element, forms);
    }
}

// ---- the evaluation, written from the settings' documented meaning ----

const JsonValue& at(const JsonValue& value, const char* key) {
    // A shared null stands in for whatever is missing, so lookups can be chained, as in
    // at(at(settings, "zoom"), "level"), without a test at each step. Being static, it outlives
    // the returned reference; other results point into `value` and live only as long as it does.
    static const JsonValue NOTHING;
    if (!value.is_object()) return NOTHING;
    auto found = value.find(key);
    return found == value.end() ? NOTHING : *found;
}

// Gives a number only for integer literals that fit a signed 64-bit integer. A double such as
// 150.0 gives nothing, and the caller's default then applies.
std::optional<std::int64_t> whole_number(const JsonValue& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // Without this test the cast below would turn 9223372036854775808 into a negative number;
        // here it counts as no number.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

// A missing or non-boolean value matches neither true nor false, so the value a caller tests for
// decides the default: "enabled" tested against false counts as true when absent, "darkBoost"
// tested against true counts as off.
bool boolean_is(const JsonValue& value, bool wanted) { return value.is_boolean() && value.get<bool>() == wanted; }

// The buffer has room to spare: the callers pass a 64-bit integer divided by 100, at most 17
// digits before the point, with one or two decimals.
std::string fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// to_string writes the minus itself, so only a plus has to be added: 10 gives "+10", -5 gives
// "-5".
std::string signed_text(std::int64_t number) { return (number > 0 ? "+" : "") + std::to_string(number); }

// Six feature settings and the look name, as the settings describe them.
struct Expected {
    // The position identifies the feature: saturation, vibrance, tone, dark boost, zoom,
    // crosshair. allowed_form and the comparison in check_features go by the same index.
    std::vector<FeatureSetting> feature_settings;
    std::optional<std::string> look_name;
};

Expected expected_features(const JsonValue& settings, const std::vector<std::string_view>& exe_names) {
    Expected result;
    // A pointer, so that a matching game entry can replace the default look further down.
    const JsonValue* look = &at(settings, "defaultLook");
    const JsonValue& games = at(settings, "games");
    if (!boolean_is(at(settings, "autoSwitch"), false) && games.is_array()) {
        for (const JsonValue& entry : games) {
            const JsonValue& exe = at(entry, "exe");
            // An entry without a text "exe" is passed over and the search goes on; `at` gives null
            // for an entry that is not an object, which ends up here too.
            if (!exe.is_string()) continue;
            // Only the name from the settings is lowered, so callers must pass `exe_names` in
            // lower case already.
            const std::string lowered = to_lower_full(exe.get<std::string>());
            bool claims = false;
            for (std::string_view name : exe_names) claims = claims || name == lowered;
            if (!claims) continue;
            // The entry's look replaces the default look as a whole. If it is missing or lacks a
            // value, the neutral defaults below apply, not the values of "defaultLook".
            look = &at(entry, "look");
            if (at(entry, "name").is_string()) result.look_name = at(entry, "name").get<std::string>();
            // The first claiming entry wins, even when it has no name or look; later entries for
            // the same executable are ignored.
            break;
        }
    }
    // Tested after the search for a game entry, so a paused result still carries that entry's look
    // name.
    if (boolean_is(at(settings, "enabled"), false)) {
        result.feature_settings.assign(6, FeatureSetting{"Off (paused)", false});
        return result;
    }
    auto& out = result.feature_settings;
    const std::int64_t saturation = whole_number(at(*look, "saturation")).value_or(100);
    out.push_back(saturation == 100 ? FeatureSetting{"100% (normal)", false}
                                    : FeatureSetting{std::to_string(saturation) + "%", true});
    const std::optional<std::int64_t> vibrance = whole_number(at(*look, "vibrance"));
    // Unlike saturation, vibrance has no neutral number: 0 gives "0%" and counts as on, and only a
    // missing or non-integer value gives "Off".
    out.push_back(vibrance ? FeatureSetting{std::to_string(*vibrance) + "%", true} : FeatureSetting{"Off", false});
    std::vector<std::string> parts;
    const std::int64_t gamma = whole_number(at(*look, "gamma")).value_or(100);
    if (gamma != 100) parts.push_back("gamma " + fixed(static_cast<double>(gamma) / 100.0, 2));
    // The order of the keys is part of the text and must stay the same as in is_tone_list.
    for (const char* key : {"brightness", "shadows", "blacks", "highlights", "whites"}) {
        const std::int64_t adjustment = whole_number(at(*look, key)).value_or(0);
        if (adjustment != 0) parts.push_back(std::string(key) + " " + signed_text(adjustment));
    }
    std::string joined;
    // For example, gamma 120, shadows 10 and whites -5 give "gamma 1.20, shadows +10, whites -5";
    // values at their neutral number leave no part.
    for (const std::string& part : parts) joined += (joined.empty() ? "" : ", ") + part;
    out.push_back(parts.empty() ? FeatureSetting{"Off", false} : FeatureSetting{joined, true});
    const bool dark_boost = boolean_is(at(at(settings, "darkBoost"), "enabled"), true);
    out.push_back(dark_boost ? FeatureSetting{"On", true} : FeatureSetting{"Off", false});
    const JsonValue& zoom = at(settings, "zoom");
    if (boolean_is(at(zoom, "enabled"), true)) {
        const std::optional<std::int64_t> level = whole_number(at(zoom, "level"));
        // Level 250 gives "On, 2.5x"; without a usable level the factor is 2.0 and the text "On,
        // 2.0x".
        const double factor = level ? static_cast<double>(*level) / 100.0 : 2.0;
        out.push_back(FeatureSetting{"On, " + fixed(factor, 1) + "x", true});
    } else {
        out.push_back(FeatureSetting{"Off", false});
    }
    const bool crosshair = boolean_is(at(at(settings, "crosshair"), "enabled"), true);
    out.push_back(crosshair ? FeatureSetting{"On", true} : FeatureSetting{"Off", false});
    return result;
}

// ---- the forms each feature's text may take ----

// Consumes an optional '-' and one or more digits from the front of `text`.
bool take_integer(std::string_view& text, bool sign_required = false) {
    // With `sign_required` a sign of either kind must be there; without it, a plus is refused
    // because no digit is found. On failure a sign may already have been consumed, so callers give
    // up rather than try another form.
    if (!text.empty() && (text[0] == '-' || (sign_required && text[0] == '+'))) {
        text.remove_prefix(1);
    } else if (sign_required) {
        return false;
    }
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    text.remove_prefix(digits);
    return digits > 0;
}

// Leaves `text` untouched when the prefix is absent, so a caller can go on to try something else.
bool take(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// An optional '-', digits, '.', exactly `decimals` digits.
bool take_fixed(std::string_view& text, std::size_t decimals) {
    if (!take_integer(text) || !take(text, ".")) return false;
    // Further digits are left in `text` for the caller to notice: for "2.55x" with one decimal,
    // "5x" remains and the comparison with "x" fails.
    for (std::size_t i = 0; i < decimals; ++i) {
        if (text.empty() || text[0] < '0' || text[0] > '9') return false;
        text.remove_prefix(1);
    }
    return true;
}

bool is_percent(std::string_view text) { return take_integer(text) && text == "%"; }

bool is_tone_list(std::string_view text) {
    static constexpr std::string_view KEYS[] = {"brightness ", "shadows ", "blacks ", "highlights ", "whites "};
    // Moves only forward, so each key appears at most once and in the order of KEYS: in "whites
    // +1, shadows +1" no key is left after "whites " and the text is refused.
    std::size_t next_key = 0;
    bool first = true;
    bool any = false;
    if (take(text, "gamma ")) {
        if (!take_fixed(text, 2)) return false;
        first = false;
        any = true;
    }
    while (!text.empty()) {
        // A separator must be followed by another entry: in "gamma 1.20, " the text is empty after
        // the comma, no key matches, and the list is refused.
        if (!first && !take(text, ", ")) return false;
        first = false;
        while (next_key < 5 && !text.starts_with(KEYS[next_key])) ++next_key;
        if (next_key == 5) return false;
        text.remove_prefix(KEYS[next_key++].size());
        if (!take_integer(text, true)) return false;
        any = true;
    }
    // An empty text is not a list; without any adjustment the feature has to read "Off".
    return any;
}

bool allowed_form(std::size_t feature, std::string_view text) {
    // Allowed for each feature here; check_features then demands that it appears for all six or
    // for none.
    if (text == "Off (paused)") return true;
    switch (feature) {
    // A plain "100%" is refused because the neutral saturation has its own wording.
    case 0: return text == "100% (normal)" || (is_percent(text) && text != "100%");
    case 1: return text == "Off" || is_percent(text);
    case 2: return text == "Off" || is_tone_list(text);
    // `text` is this function's own copy, consumed from left to right, so the order of the three
    // tests matters: "On, 2.5x" shrinks to "2.5x", then to "x".
    case 4: return text == "Off" || (take(text, "On, ") && take_fixed(text, 1) && text == "x");
    default: return text == "Off" || text == "On";
    }
}

bool off_text(std::string_view text) { return text == "Off" || text == "Off (paused)" || text == "100% (normal)"; }

void check_features(const CompanionSettings& settings, const JsonValue& document,
                    const std::vector<std::string_view>& exe_names) {
    const ActiveFeatures features = evaluate_features(settings, exe_names);
    // Checked before the loops below index the six entries.
    FUZZ_CHECK(features.feature_settings.size() == 6, "exactly six feature settings");
    std::size_t paused = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        const FeatureSetting& setting = features.feature_settings[i];
        FUZZ_CHECK(ref::valid_utf8(setting.text), "every feature text is valid UTF-8");
        FUZZ_CHECK(allowed_form(i, setting.text), "every feature text has a form its feature allows");
        FUZZ_CHECK(setting.on == !off_text(setting.text), "a feature is on exactly when its text is not an off text");
        if (setting.text == "Off (paused)") ++paused;
    }
    FUZZ_CHECK(paused == 0 || paused == 6, "paused is all six features or none");
    if (features.look_name) FUZZ_CHECK(ref::valid_utf8(*features.look_name), "the look name is valid UTF-8");
    if (exe_names.empty()) FUZZ_CHECK(!features.look_name, "a game without executables gets no look of its own");

    // The reference works from the parsed document while evaluate_features works from the loaded
    // settings, so a mistake in loading shows up here as well as one in evaluating.
    const Expected expected = expected_features(document, exe_names);
    FUZZ_CHECK(expected.feature_settings.size() == 6, "the reference gives six settings");
    FUZZ_CHECK(features.look_name == expected.look_name, "the look name is that of the first entry claiming the game");
    for (std::size_t i = 0; i < 6; ++i) {
        FUZZ_CHECK(features.feature_settings[i].text == expected.feature_settings[i].text &&
                       features.feature_settings[i].on == expected.feature_settings[i].on,
                   "each feature setting is the one the settings describe");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz_text(data, size);
    try {
        const std::optional<JsonValue> document = parse_json_document(text);

        // Both are tested apart from nlohmann, whose parser skips a leading byte-order mark and
        // takes a NUL as the end of the input. The false passed to accept keeps comments refused.
        const bool plain = !text.starts_with(BYTE_ORDER_MARK) && text.find('\0') == std::string_view::npos;
        FUZZ_CHECK(document.has_value() == (plain && JsonValue::accept(text, false)),
                   "a text is accepted exactly when it is one JSON document, without byte-order mark or NUL");

        // A machine whose only content is the settings file.
        FakeMachine machine{{"APPDATA", "C:\\Users\\player\\AppData\\Roaming"}};
        machine.files.add_file("C:\\Users\\player\\AppData\\Roaming\\Duskmere Saturation\\config.json",
                               std::string(text));
        const std::optional<CompanionSettings> loaded = load_companion_settings(machine.platform);
        FUZZ_CHECK(loaded.has_value() == document.has_value(), "the loader gives settings exactly for a document");
        const std::optional<CompanionSettings> read = read_companion_settings(text);
        FUZZ_CHECK(read.has_value() == document.has_value() && (!read || *read == *loaded),
                   "reading the text gives what loading the file gives");

        // Everything below dereferences `document` and `loaded`, which the checks above tie
        // together.
        if (!document) return 0;
        // A letter is used because a digit could extend the document instead: "1" followed by "1"
        // is still one number.
        FUZZ_CHECK(!parse_json_document(std::string(text) + "x"), "anything after the document makes it rejected");
        FUZZ_CHECK(!parse_json_document(std::string(BYTE_ORDER_MARK) + std::string(text)),
                   "a byte-order mark before the document makes it rejected");
        const std::optional<JsonValue> spaced = parse_json_document(std::string(text) + " \t\r\n");
        FUZZ_CHECK(spaced && same_tree(*spaced, *document), "white space after the document changes nothing");
        FUZZ_CHECK(all_strings_valid(*document), "every key and string of a document is valid UTF-8");
        // The test looks at the raw text, so a '{' inside a string also skips this check. With
        // objects the counts could differ: {"a":1,"a":2} has two literals but keeps one member.
        if (text.find('{') == std::string_view::npos) {
            // Without objects no member is replaced, so the tree holds every literal in order.
            std::vector<NumberForm> forms;
            tree_forms(*document, forms);
            FUZZ_CHECK(forms == literal_forms(text), "integer literals stay integers, the others doubles");
        }

        // With no executable no entry can claim the game, so this covers the default look.
        check_features(*loaded, *document, {});
        check_features(*loaded, *document, {"cs2.exe"});
        const JsonValue& games = member(*document, "games");
        if (games.is_array() && !games.empty() && member(games[0], "exe").is_string()) {
            // Kept in a named string because the list passed below holds only views into it.
            const std::string exe = to_lower_full(member(games[0], "exe").get<std::string>());
            // The entry's own name comes second, so a match has to be found beyond the first
            // executable.
            check_features(*loaded, *document, {"rainbowsix.exe", exe});
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "exception: %s\n", error.what());
        FUZZ_CHECK(false, "no exception escapes reading or evaluating the settings");
    }
    return 0;
}
