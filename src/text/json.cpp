// Strict one-document JSON parsing over nlohmann/json, and the lookups the program makes.
#include "text/json.hpp"

#include <limits>

#include "text/utf.hpp"

namespace {

// nlohmann skips a leading byte-order mark, which RFC 8259 does not allow a reader to
// require or, here, to accept.
bool starts_with_byte_order_mark(std::string_view text) { return text.starts_with("\xEF\xBB\xBF"); }

} // namespace

std::optional<JsonValue> parse_json_document(std::string_view text) {
    if (starts_with_byte_order_mark(text)) return std::nullopt;
    // nlohmann reads a raw NUL as the end of the input, so "{}" followed by a NUL and any
    // garbage would pass; a raw NUL is never valid JSON (not white space, and not allowed
    // unescaped in a string), so any text holding one is refused outright.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    if (!is_valid_utf8(text)) return std::nullopt;

    // allow_exceptions = false turns every syntax error into a discarded value instead of a
    // throw; comments stay off. The parse and the destruction of the tree are both iterative,
    // so deep nesting costs heap, not stack.
    const char* first = text.data();
    JsonValue parsed = JsonValue::parse(first, first + text.size(), nullptr, false, false);
    if (parsed.is_discarded()) return std::nullopt;
    return std::optional<JsonValue>(std::move(parsed));
}

const JsonValue& member(const JsonValue& value, std::string_view key) {
    static const JsonValue NULL_VALUE;
    if (!value.is_object()) return NULL_VALUE;
    auto found = value.find(key);
    if (found == value.end()) return NULL_VALUE;
    return *found;
}

std::optional<std::int64_t> integer_value(const JsonValue& value) {
    // The unsigned form is tested first: nlohmann also hands out its signed slot for an
    // unsigned number, which would read the same bits as a different value.
    if (const auto* unsigned_number = value.get_ptr<const JsonValue::number_unsigned_t*>()) {
        if (*unsigned_number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(*unsigned_number);
    }
    if (const auto* signed_number = value.get_ptr<const JsonValue::number_integer_t*>()) return *signed_number;
    return std::nullopt;
}

bool is_true(const JsonValue& value) {
    const auto* boolean = value.get_ptr<const JsonValue::boolean_t*>();
    return boolean != nullptr && *boolean;
}

bool is_false(const JsonValue& value) {
    const auto* boolean = value.get_ptr<const JsonValue::boolean_t*>();
    return boolean != nullptr && !*boolean;
}
