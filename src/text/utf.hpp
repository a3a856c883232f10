// UTF-8 and UTF-16 conversion, validation and scalar counting.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// `units` as UTF-8; each unpaired surrogate becomes U+FFFD. Never fails.
std::string utf16_to_utf8_lossy(std::u16string_view units);

// `units` as UTF-8; none when they hold an unpaired surrogate.
std::optional<std::string> utf16_to_utf8_strict(std::u16string_view units);

// `units` as UTF-8 in which an unpaired surrogate is kept as its own three-byte sequence
// (the generalised form), so that `utf8_to_utf16` gives the same units back. Used for paths
// and environment values, which Windows does not require to be valid UTF-16.
std::string utf16_to_utf8_keeping_surrogates(std::u16string_view units);

// `text` as UTF-16. Three-byte encodings of surrogates are taken back as those units; every
// other ill-formed byte sequence becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);

// The number of Unicode scalar values in the valid UTF-8 `text`.
std::size_t count_scalars(std::string_view text);

// `text` with every control character (U+0000 to U+001F, U+007F, U+0080 to U+009F) and every
// ill-formed byte sequence replaced by U+FFFD, for printing names read from the machine.
std::string displayable(std::string_view text);
