// What the fuzz targets share: a check that stops the run with a message, and small reference
// decoders written independently of src/text, so that a target never judges the program's
// text handling by that same code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Stops the run when `condition` is false: libFuzzer then saves the input as a crash.
#define FUZZ_CHECK(condition, what)                                                                                    \
    do {                                                                                                               \
        if (!(condition)) fuzz_check_failed(what, #condition, __FILE__, __LINE__);                                     \
    } while (false)

[[noreturn]] inline void fuzz_check_failed(const char* what, const char* condition, const char* file, int line) {
    std::fprintf(stderr, "\n*** property broken: %s\n*** check: %s\n*** at %s:%d\n", what, condition, file, line);
    std::fflush(stderr);
    __builtin_trap();
}

inline std::string_view fuzz_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

namespace ref {

// The scalar values of `bytes` when they are well-formed UTF-8 (Unicode's table of well-formed
// byte sequences: shortest form, no surrogates, nothing above U+10FFFF); none otherwise.
inline std::optional<std::vector<char32_t>> decode_utf8(std::string_view bytes) {
    std::vector<char32_t> scalars;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length;
        char32_t value;
        char32_t smallest;
        if (lead < 0x80) {
            length = 1, value = lead, smallest = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1Fu, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, value = lead & 0x0Fu, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07u, smallest = 0x10000;
        } else {
            return std::nullopt;
        }
        if (bytes.size() - i < length) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            value = (value << 6) | (next & 0x3Fu);
        }
        if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
        scalars.push_back(value);
        i += length;
    }
    return scalars;
}

inline bool valid_utf8(std::string_view bytes) { return decode_utf8(bytes).has_value(); }

inline std::string encode_utf8(const std::vector<char32_t>& scalars) {
    std::string out;
    for (char32_t c : scalars) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The bytes of `scalars` in UTF-16, little- or big-endian, without a byte-order mark.
inline std::string encode_utf16(const std::vector<char32_t>& scalars, bool little_endian) {
    std::string out;
    const auto put = [&](char32_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out += little_endian ? low : high;
        out += little_endian ? high : low;
    };
    for (char32_t c : scalars) {
        if (c < 0x10000) {
            put(c);
        } else {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + (c & 0x3FF));
        }
    }
    return out;
}

// The scalar values of UTF-16 `units`, each unpaired surrogate taken as U+FFFD; `unpaired`
// counts them.
inline std::vector<char32_t> decode_utf16_lossy(std::u16string_view units, std::size_t* unpaired = nullptr) {
    std::vector<char32_t> scalars;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            scalars.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else if (high || low) {
            scalars.push_back(0xFFFD);
            if (unpaired != nullptr) ++*unpaired;
        } else {
            scalars.push_back(unit);
        }
    }
    return scalars;
}

// The characters with the Unicode White_Space property.
inline bool white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool equals_ascii_ci(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

// The value of a text that is one optional '+' and then one or more ASCII digits (leading
// zeros allowed), when it is not above the decimal `max_text`; none for any other text.
inline std::optional<std::uint64_t> parse_decimal(std::string_view text, std::string_view max_text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::size_t first = text.find_first_not_of('0');
    std::string_view significant = first == std::string_view::npos ? std::string_view() : text.substr(first);
    if (significant.size() > max_text.size()) return std::nullopt;
    if (significant.size() == max_text.size() && significant > max_text) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : significant) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

inline std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace ref
