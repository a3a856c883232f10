// Fuzzes the text layer that every name, path and value from the machine goes through:
// UTF-8 validation, UTF-8/UTF-16 conversion, full lower-casing, trimming and display text.
//
// The input is read both as UTF-8 bytes and as UTF-16LE units. Validation agrees with an
// independent decoder. Valid UTF-8 survives the trip through UTF-16 unchanged, by all three
// converters back; every lossy conversion gives valid UTF-8; the kept-surrogates form gives
// the same units back. Lower-casing keeps text valid, lowers ASCII as A-Z to a-z, is
// idempotent (the full default mapping of Unicode 15.0 maps nothing to a character that
// lowers further, and a capital sigma never survives it), and, away from a capital sigma, is
// the same character by character. Display text is valid UTF-8 without control characters.
// The search key holds only letters and digits, each its own lower-case form, is the keys of
// the characters one after another, and is its own key.
#include <string>
#include <vector>

#include "fuzz_check.hpp"
#include "text/lower_case.hpp"
#include "text/utf.hpp"

namespace {

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::u16string as_units(std::string_view bytes) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8);
    }
    return units;
}

std::u16string expected_units(const std::vector<char32_t>& scalars) {
    std::u16string units;
    for (char32_t c : scalars) {
        if (c < 0x10000) {
            units += static_cast<char16_t>(c);
        } else {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    return units;
}

void check_utf8(std::string_view text) {
    const std::optional<std::vector<char32_t>> scalars = ref::decode_utf8(text);
    FUZZ_CHECK(is_valid_utf8(text) == scalars.has_value(), "is_valid_utf8 agrees with the reference decoder");

    const std::u16string units = utf8_to_utf16(text);
    FUZZ_CHECK(ref::valid_utf8(utf16_to_utf8_lossy(units)), "any bytes to UTF-16 and back lossily give valid UTF-8");
    if (scalars) {
        FUZZ_CHECK(units == expected_units(*scalars), "valid UTF-8 gives its scalars as UTF-16");
        FUZZ_CHECK(utf16_to_utf8_lossy(units) == text, "valid UTF-8 round-trips through the lossy converter");
        FUZZ_CHECK(utf16_to_utf8_strict(units) == std::string(text), "and through the strict one");
        FUZZ_CHECK(utf16_to_utf8_keeping_surrogates(units) == text, "and through the one keeping surrogates");
        FUZZ_CHECK(count_scalars(text) == scalars->size(), "count_scalars counts the scalar values");
    }

    const std::string lower = to_lower_full(text);
    if (scalars) FUZZ_CHECK(ref::valid_utf8(lower), "lower-casing valid UTF-8 gives valid UTF-8");
    FUZZ_CHECK(to_lower_full(lower) == lower, "lower-casing is idempotent");
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        std::string wanted(text);
        for (char& c : wanted) c = ref::ascii_lower(c);
        FUZZ_CHECK(lower == wanted, "ASCII text lower-cases as A-Z to a-z");
    }
    if (scalars) {
        bool capital_sigma = false;
        std::string piecewise;
        for (char32_t c : *scalars) {
            capital_sigma = capital_sigma || c == 0x03A3;
            piecewise += to_lower_full(ref::encode_utf8({c}));
        }
        if (!capital_sigma) FUZZ_CHECK(lower == piecewise, "away from a capital sigma, lower-casing is per character");

        std::u32string key;
        append_search_key(key, text);
        std::u32string key_piecewise;
        for (char32_t c : *scalars) append_search_key(key_piecewise, ref::encode_utf8({c}));
        FUZZ_CHECK(key == key_piecewise, "the search key is the keys of the characters one after another");
        std::string key_text;
        for (char32_t c : key) {
            FUZZ_CHECK(is_letter_or_digit(c), "the search key holds only letters and digits");
            FUZZ_CHECK(to_lower_full(ref::encode_utf8({c})) == ref::encode_utf8({c}),
                       "each of its own lower-case form");
            key_text += ref::encode_utf8({c});
        }
        std::u32string key_again;
        append_search_key(key_again, key_text);
        FUZZ_CHECK(key_again == key, "the search key is its own key");

        const std::string_view trimmed = trim_white_space(text);
        const std::optional<std::vector<char32_t>> kept = ref::decode_utf8(trimmed);
        FUZZ_CHECK(kept.has_value(), "trimming cuts between characters");
        FUZZ_CHECK(kept->empty() || (!ref::white_space(kept->front()) && !ref::white_space(kept->back())),
                   "trimmed text has no White_Space at either end");
        const std::size_t before = static_cast<std::size_t>(trimmed.data() - text.data());
        const std::optional<std::vector<char32_t>> cut_start = ref::decode_utf8(text.substr(0, before));
        const std::optional<std::vector<char32_t>> cut_end = ref::decode_utf8(text.substr(before + trimmed.size()));
        FUZZ_CHECK(cut_start && cut_end, "trimming cuts between characters");
        for (char32_t c : *cut_start) FUZZ_CHECK(ref::white_space(c), "only White_Space is cut from the start");
        for (char32_t c : *cut_end) FUZZ_CHECK(ref::white_space(c), "only White_Space is cut from the end");
    }

    const std::string shown = displayable(text);
    const std::optional<std::vector<char32_t>> shown_scalars = ref::decode_utf8(shown);
    FUZZ_CHECK(shown_scalars.has_value(), "display text is valid UTF-8");
    bool any_control = false;
    for (char32_t c : *shown_scalars) any_control = any_control || is_control(c);
    FUZZ_CHECK(!any_control, "display text holds no control character");
    if (scalars) {
        bool controls_in = false;
        for (char32_t c : *scalars) controls_in = controls_in || is_control(c);
        if (!controls_in) FUZZ_CHECK(shown == text, "valid text without control characters is shown as it is");
    }

    FUZZ_CHECK(equals_ascii_ci(text, ascii_lower(text)), "text equals its ASCII-lowered form ignoring ASCII case");
}

void check_utf16(std::u16string_view units) {
    std::size_t unpaired = 0;
    const std::vector<char32_t> scalars = ref::decode_utf16_lossy(units, &unpaired);
    const std::string lossy = utf16_to_utf8_lossy(units);
    FUZZ_CHECK(lossy == ref::encode_utf8(scalars),
               "lossy conversion gives the scalars, U+FFFD for unpaired surrogates");
    FUZZ_CHECK(ref::valid_utf8(lossy), "lossy conversion always gives valid UTF-8");
    const std::optional<std::string> strict = utf16_to_utf8_strict(units);
    FUZZ_CHECK(strict.has_value() == (unpaired == 0), "strict conversion fails exactly on an unpaired surrogate");
    if (strict) FUZZ_CHECK(*strict == lossy, "strict conversion, when it succeeds, equals the lossy one");
    FUZZ_CHECK(utf8_to_utf16(utf16_to_utf8_keeping_surrogates(units)) == units,
               "the form keeping surrogates gives the same units back");
    FUZZ_CHECK(utf8_to_utf16(lossy) == expected_units(scalars), "lossy text gives back its scalars as UTF-16");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz_text(data, size);
    check_utf8(text);
    check_utf16(as_units(text));
    return 0;
}
