// Strict parsing of one JSON document, and the lookups the program makes in it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

using JsonValue = nlohmann::json;

// `text` parsed as exactly one JSON document (RFC 8259: white space, one value, white space),
// numbers kept as unsigned, signed or floating as written, the later of two equal keys
// winning; none for anything else, including a byte-order mark or ill-formed UTF-8.
std::optional<JsonValue> parse_json_document(std::string_view text);

// The member `key` of `value`, or null when `value` is not an object or has no such member.
const JsonValue& member(const JsonValue& value, std::string_view key);

// `value` as a signed 64-bit integer, when it is stored as one, or as an unsigned integer
// that fits; none for every other value, doubles included.
std::optional<std::int64_t> integer_value(const JsonValue& value);

// Whether `value` is the boolean true / the boolean false.
bool is_true(const JsonValue& value);
bool is_false(const JsonValue& value);
