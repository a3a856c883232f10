// Decoding and encoding of single UTF-8 sequences, shared by the converters and the lower-casing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// One step through UTF-8 text: a code point and its `length` in bytes when `valid`; otherwise
// `length` is the length of the maximal ill-formed subpart (at least 1) and `code_point` is 0.
struct Utf8Step {
    char32_t code_point;
    std::size_t length;
    bool valid;
};

// The sequence that starts at `pos` (less than the size) of `text`. With `allow_surrogates`
// the three-byte forms ED A0 80 to ED BF BF count as valid and give the surrogate itself.
inline Utf8Step decode_utf8(std::string_view text, std::size_t pos, bool allow_surrogates = false) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + pos;
    const std::size_t available = text.size() - pos;
    const char32_t lead = bytes[0];
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    if (lead < 0xC2 || lead > 0xF4) {
        return {0, 1, false};
    }
    const auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    if (lead < 0xE0) {
        if (available >= 2 && continuation(bytes[1])) {
            return {((lead & 0x1F) << 6) | (bytes[1] & 0x3Fu), 2, true};
        }
        return {0, 1, false};
    }
    // The second byte's range is narrowed where it would allow overlongs, surrogates or
    // values above U+10FFFF; the later bytes are plain continuation bytes.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead == 0xE0) {
        low = 0xA0;
    } else if (lead == 0xED && !allow_surrogates) {
        high = 0x9F;
    } else if (lead == 0xF0) {
        low = 0x90;
    } else if (lead == 0xF4) {
        high = 0x8F;
    }
    if (available < 2 || bytes[1] < low || bytes[1] > high) {
        return {0, 1, false};
    }
    if (available < 3 || !continuation(bytes[2])) {
        return {0, 2, false};
    }
    if (lead < 0xF0) {
        return {((lead & 0x0F) << 12) | ((bytes[1] & 0x3Fu) << 6) | (bytes[2] & 0x3Fu), 3, true};
    }
    if (available < 4 || !continuation(bytes[3])) {
        return {0, 3, false};
    }
    return {((lead & 0x07) << 18) | ((bytes[1] & 0x3Fu) << 12) | ((bytes[2] & 0x3Fu) << 6) | (bytes[3] & 0x3Fu), 4,
            true};
}

// Appends `c` (at most U+10FFFF) as UTF-8; a surrogate gets its three-byte generalised form.
inline void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        const char bytes[] = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        out.append(bytes, 2);
    } else if (c < 0x10000) {
        const char bytes[] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (c & 0x3F))};
        out.append(bytes, 3);
    } else {
        const char bytes[] = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                              static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        out.append(bytes, 4);
    }
}

// The position of the first byte at or after `pos` in `text` that is not ASCII, or the size.
inline std::size_t ascii_run_end(std::string_view text, std::size_t pos) {
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080u;
    // Eight bytes at a time: names and paths are mostly long ASCII runs.
    while (text.size() - pos >= 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + pos, 8);
        if ((word & HIGH_BITS) != 0) {
            break;
        }
        pos += 8;
    }
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) {
        ++pos;
    }
    return pos;
}
