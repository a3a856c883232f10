// UTF-8 validation, UTF-16 and UTF-8 conversion, scalar counting and display-safe text.
#include "text/utf.hpp"

#include "text/utf8_decode.hpp"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

enum class UnpairedSurrogate { Replace, Fail, Keep };

// Appends `units` to `out` as UTF-8; false at the first unpaired surrogate when `unpaired`
// is `Fail`.
bool append_utf16_as_utf8(std::string& out, std::u16string_view units, UnpairedSurrogate unpaired) {
    out.reserve(out.size() + units.size());
    const std::size_t count = units.size();
    std::size_t i = 0;
    while (i < count) {
        const char32_t unit = units[i];
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
            ++i;
            continue;
        }
        if (is_high_surrogate(unit) && i + 1 < count && is_low_surrogate(units[i + 1])) {
            append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
            i += 2;
            continue;
        }
        if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
            if (unpaired == UnpairedSurrogate::Fail) {
                return false;
            }
            append_utf8(out, unpaired == UnpairedSurrogate::Keep ? unit : REPLACEMENT);
        } else {
            append_utf8(out, unit);
        }
        ++i;
    }
    return true;
}

// Writes `c` at `dest` as one or two UTF-16 units; gives the position after them.
char16_t* put_utf16(char16_t* dest, char32_t c) {
    if (c < 0x10000) {
        *dest++ = static_cast<char16_t>(c);
    } else {
        *dest++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        *dest++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
    return dest;
}

} // namespace

bool is_valid_utf8(std::string_view bytes) {
    std::size_t i = 0;
    while (true) {
        i = ascii_run_end(bytes, i);
        if (i == bytes.size()) {
            return true;
        }
        const Utf8Step step = decode_utf8(bytes, i);
        if (!step.valid) {
            return false;
        }
        i += step.length;
    }
}

std::string utf16_to_utf8_lossy(std::u16string_view units) {
    std::string out;
    append_utf16_as_utf8(out, units, UnpairedSurrogate::Replace);
    return out;
}

std::optional<std::string> utf16_to_utf8_strict(std::u16string_view units) {
    std::string out;
    if (!append_utf16_as_utf8(out, units, UnpairedSurrogate::Fail)) {
        return std::nullopt;
    }
    return out;
}

std::string utf16_to_utf8_keeping_surrogates(std::u16string_view units) {
    std::string out;
    append_utf16_as_utf8(out, units, UnpairedSurrogate::Keep);
    return out;
}

std::u16string utf8_to_utf16(std::string_view text) {
    // No sequence gives more UTF-16 units than it has bytes, so the text's size is enough.
    std::u16string out(text.size(), u'\0');
    char16_t* dest = out.data();
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t ascii_end = ascii_run_end(text, i);
        for (; i < ascii_end; ++i) {
            *dest++ = static_cast<char16_t>(text[i]);
        }
        if (i == text.size()) {
            break;
        }
        // Surrogates are let through so that text made by utf16_to_utf8_keeping_surrogates
        // comes back as the same units.
        const Utf8Step step = decode_utf8(text, i, true);
        dest = put_utf16(dest, step.valid ? step.code_point : REPLACEMENT);
        i += step.length;
    }
    out.resize(static_cast<std::size_t>(dest - out.data()));
    return out;
}

std::size_t count_scalars(std::string_view text) {
    // In valid UTF-8 every scalar value has exactly one byte that is not a continuation byte.
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

std::string displayable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        std::size_t printable_end = i;
        while (printable_end < size) {
            const auto b = static_cast<unsigned char>(text[printable_end]);
            if (b < 0x20 || b >= 0x7F) {
                break;
            }
            ++printable_end;
        }
        out.append(text, i, printable_end - i);
        i = printable_end;
        if (i == size) {
            break;
        }
        const Utf8Step step = decode_utf8(text, i);
        const bool control =
            step.valid && (step.code_point < 0x20 || (step.code_point >= 0x7F && step.code_point <= 0x9F));
        if (!step.valid || control) {
            append_utf8(out, REPLACEMENT);
        } else {
            out.append(text, i, step.length);
        }
        i += step.length;
    }
    return out;
}
