// Strict parsing of one JSON document, and the lookups the program makes in it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

using JsonValue = nlohmann::json;

// `text` parsed as exactly one JSON document (RFC 8259: white space, one value, white space),
// numbers kept as unsigned, signed or floating as written, the later of two equal keys
// winning; none for anything else, including a byte-order mark or ill-formed UTF-8.
std::optional<JsonValue> parse_json_document(std::string_view text);

// `text` read as `parse_json_document` reads it, with the same answer for whether it is one
// document, but keeping of an object at the top only the members named in `names` (the later of
// two equal keys winning), and of any other document nothing (null): a document read for a few
// of its members costs no tree for the rest. `member` finds in the result what it finds in the
// whole document, for those names.
std::optional<JsonValue> parse_json_members(std::string_view text, std::span<const std::string_view> names);

// The member `key` of `value`, or null when `value` is not an object or has no such member.
const JsonValue& member(const JsonValue& value, std::string_view key);

// `value` as a signed 64-bit integer, when it is stored as one, or as an unsigned integer
// that fits; none for every other value, doubles included.
std::optional<std::int64_t> integer_value(const JsonValue& value);

// Whether `value` is the boolean true / the boolean false.
bool is_true(const JsonValue& value);
bool is_false(const JsonValue& value);
