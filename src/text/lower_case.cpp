// Full Unicode lower-casing over the generated tables, ASCII folding, White_Space trimming,
// letters and digits, and the key a text is searched by.
#include "text/lower_case.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "text/unicode_tables.hpp"
#include "text/utf8_decode.hpp"

namespace {

constexpr char32_t SMALL_SIGMA = 0x03C3;

char lower_ascii_byte(char c) {
    return static_cast<unsigned char>(c - 'A') < 26 ? static_cast<char>(c + ('a' - 'A')) : c;
}

template <std::size_t N>
bool in_ranges(const std::array<CodePointRange, N>& ranges, char32_t c) {
    const auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                        [](char32_t value, const CodePointRange& r) { return value < r.first; });
    return after != ranges.begin() && c <= std::prev(after)->last;
}

bool is_cased(char32_t c) { return in_ranges(CASED_RANGES, c); }
bool is_case_ignorable(char32_t c) { return in_ranges(CASE_IGNORABLE_RANGES, c); }

char32_t simple_lower(char32_t c) {
    const auto after = std::upper_bound(LOWER_RUNS.begin(), LOWER_RUNS.end(), c,
                                        [](char32_t value, const LowerRun& run) { return value < run.first; });
    if (after == LOWER_RUNS.begin()) {
        return c;
    }
    const LowerRun& run = *std::prev(after);
    const char32_t offset = c - run.first;
    if (offset % run.stride != 0 || offset / run.stride >= run.count) {
        return c;
    }
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + run.delta);
}

const SpecialLower* special_lower(char32_t c) {
    const auto found = std::lower_bound(SPECIAL_LOWER.begin(), SPECIAL_LOWER.end(), c,
                                        [](const SpecialLower& s, char32_t value) { return s.code_point < value; });
    return found != SPECIAL_LOWER.end() && found->code_point == c ? &*found : nullptr;
}

// The full lower-case form of `c` taken alone, into `lower`; gives its length. A capital
// sigma gives the ordinary small sigma here, whatever stands around it.
std::size_t lower_alone(char32_t c, std::array<char32_t, 3>& lower) {
    if (c == FINAL_SIGMA_UPPER) {
        lower[0] = SMALL_SIGMA;
        return 1;
    }
    if (const SpecialLower* special = special_lower(c)) {
        for (std::uint32_t k = 0; k < special->length; ++k) lower[k] = special->lower[k];
        return special->length;
    }
    lower[0] = simple_lower(c);
    return 1;
}

void append_lower_alone(std::string& out, char32_t c) {
    std::array<char32_t, 3> lower{};
    const std::size_t length = lower_alone(c, lower);
    for (std::size_t k = 0; k < length; ++k) append_utf8(out, lower[k]);
}

bool is_ascii_letter_or_digit(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The Hangul syllables' decomposition into their leading consonant, vowel and, when there is
// one, trailing consonant, as the Unicode Standard computes it (section 3.12).
constexpr char32_t HANGUL_FIRST = 0xAC00;
constexpr char32_t HANGUL_LAST = 0xD7A3;
constexpr char32_t HANGUL_L_FIRST = 0x1100;
constexpr char32_t HANGUL_V_FIRST = 0x1161;
constexpr char32_t HANGUL_T_BEFORE_FIRST = 0x11A7;
constexpr char32_t HANGUL_T_COUNT = 28;
constexpr char32_t HANGUL_N_COUNT = 21 * HANGUL_T_COUNT;

// The full canonical decomposition of `c` into `parts`; gives its length (1 and `c` itself when
// it has none).
std::size_t decompose(char32_t c, std::array<char32_t, 4>& parts) {
    if (c >= HANGUL_FIRST && c <= HANGUL_LAST) {
        const char32_t index = c - HANGUL_FIRST;
        parts[0] = HANGUL_L_FIRST + index / HANGUL_N_COUNT;
        parts[1] = HANGUL_V_FIRST + (index % HANGUL_N_COUNT) / HANGUL_T_COUNT;
        if (index % HANGUL_T_COUNT == 0) return 2;
        parts[2] = HANGUL_T_BEFORE_FIRST + index % HANGUL_T_COUNT;
        return 3;
    }
    const auto found = std::lower_bound(CANONICAL_DECOMPOSITIONS.begin(), CANONICAL_DECOMPOSITIONS.end(), c,
                                        [](const Decomposition& d, char32_t value) { return d.code_point < value; });
    if (found == CANONICAL_DECOMPOSITIONS.end() || found->code_point != c) {
        parts[0] = c;
        return 1;
    }
    for (std::uint32_t k = 0; k < found->length; ++k) parts[k] = found->parts[k];
    return found->length;
}

struct ScalarBefore {
    char32_t code_point;
    std::size_t start;
};

// The scalar value whose encoding ends just before `end`; none when those bytes are not a
// well-formed sequence, which then counts as neither cased nor case-ignorable.
std::optional<ScalarBefore> scalar_before(std::string_view text, std::size_t end) {
    std::size_t start = end;
    do {
        --start;
    } while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80);
    const Utf8Step step = decode_utf8(text, start);
    if (!step.valid || start + step.length != end) {
        return std::nullopt;
    }
    return ScalarBefore{step.code_point, start};
}

// Final_Sigma looks past case-ignorable characters (apostrophes, combining marks) on both
// sides; the first other character decides.
bool preceded_by_cased(std::string_view text, std::size_t pos) {
    while (pos > 0) {
        const std::optional<ScalarBefore> before = scalar_before(text, pos);
        if (!before) {
            return false;
        }
        if (!is_case_ignorable(before->code_point)) {
            return is_cased(before->code_point);
        }
        pos = before->start;
    }
    return false;
}

bool followed_by_cased(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        const Utf8Step step = decode_utf8(text, pos);
        if (!step.valid) {
            return false;
        }
        if (!is_case_ignorable(step.code_point)) {
            return is_cased(step.code_point);
        }
        pos += step.length;
    }
    return false;
}

void append_ascii_lower(std::string& out, std::string_view ascii) {
    const std::size_t old_size = out.size();
    out.append(ascii);
    // A plain loop over the copied bytes, which the compiler turns into vector code.
    char* const appended = out.data() + old_size;
    for (std::size_t i = 0; i < ascii.size(); ++i) {
        appended[i] = lower_ascii_byte(appended[i]);
    }
}

} // namespace

std::string to_lower_full(std::string_view text) {
    if (ascii_run_end(text, 0) == text.size()) {
        return ascii_lower(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t ascii_end = ascii_run_end(text, i);
        append_ascii_lower(out, text.substr(i, ascii_end - i));
        i = ascii_end;
        if (i == text.size()) {
            break;
        }
        const Utf8Step step = decode_utf8(text, i);
        const std::size_t next = i + step.length;
        if (!step.valid) {
            out.append(text, i, step.length);
        } else if (step.code_point == FINAL_SIGMA_UPPER) {
            const bool final_form = preceded_by_cased(text, i) && !followed_by_cased(text, next);
            append_utf8(out, final_form ? FINAL_SIGMA_LOWER : SMALL_SIGMA);
        } else if (const SpecialLower* special = special_lower(step.code_point)) {
            for (std::uint32_t k = 0; k < special->length; ++k) {
                append_utf8(out, special->lower[k]);
            }
        } else {
            const char32_t lower = simple_lower(step.code_point);
            if (lower == step.code_point) {
                out.append(text, i, step.length);
            } else {
                append_utf8(out, lower);
            }
        }
        i = next;
    }
    return out;
}

std::string ascii_lower(std::string_view text) {
    std::string out;
    append_ascii_lower(out, text);
    return out;
}

bool equals_ascii_ci(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii_byte(a[i]) != lower_ascii_byte(b[i])) {
            return false;
        }
    }
    return true;
}

std::size_t first_word_in_lower_case(std::string_view text, std::span<const std::string_view> words) {
    // An ASCII text of up to SMALL bytes is lowered on the stack: names are matched by the
    // thousand, and the lower-case copy of each would cost a block.
    constexpr std::size_t SMALL = 256;
    std::array<char, SMALL> small;
    std::string large;
    std::string_view lower;
    if (text.size() <= SMALL &&
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            small[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        lower = std::string_view(small.data(), text.size());
    } else {
        // Some characters outside ASCII lower-case to ASCII letters (the Kelvin sign to k).
        large = to_lower_full(text);
        lower = large;
    }
    // A word can be held only if its first two bytes and its last two are, side by side: one bit
    // per pair of bytes (a hash of them into 64, shared by some) rules out most words for most
    // names, each with no search. The search itself is a loop here: under Wine the C run time's
    // memchr and memcmp go a byte at a time behind a call each.
    auto bit_of = [](char first, char second) {
        const auto pair =
            static_cast<unsigned>(static_cast<unsigned char>(first) * 31u) ^ static_cast<unsigned char>(second);
        return std::uint64_t{1} << (pair & 63u);
    };
    std::uint64_t held = 0;
    for (std::size_t at = 1; at < lower.size(); ++at) held |= bit_of(lower[at - 1], lower[at]);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word.size() > lower.size()) continue;
        if (word.size() >= 2 &&
            ((held & bit_of(word[0], word[1])) == 0 || (held & bit_of(word[word.size() - 2], word.back())) == 0)) {
            continue;
        }
        for (std::size_t at = 0; at + word.size() <= lower.size(); ++at) {
            std::size_t same = 0;
            while (same < word.size() && lower[at + same] == word[same]) ++same;
            if (same == word.size()) return i;
        }
    }
    return words.size();
}

bool is_white_space(char32_t c) {
    for (const CodePointRange& range : WHITE_SPACE_RANGES) {
        if (c < range.first) {
            return false;
        }
        if (c <= range.last) {
            return true;
        }
    }
    return false;
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const Utf8Step step = decode_utf8(text, start);
        if (!step.valid || !is_white_space(step.code_point)) {
            break;
        }
        start += step.length;
    }
    text.remove_prefix(start);
    while (!text.empty()) {
        const std::optional<ScalarBefore> last = scalar_before(text, text.size());
        if (!last || !is_white_space(last->code_point)) {
            break;
        }
        text.remove_suffix(text.size() - last->start);
    }
    return text;
}

bool is_letter_or_digit(char32_t c) { return in_ranges(LETTER_OR_DIGIT_RANGES, c); }

std::string non_ascii_letters_and_digits_lower(std::string_view text) {
    std::string out;
    std::size_t i = ascii_run_end(text, 0);
    while (i < text.size()) {
        const Utf8Step step = decode_utf8(text, i);
        if (step.valid && step.code_point >= 0x80 && is_letter_or_digit(step.code_point)) {
            append_lower_alone(out, step.code_point);
        }
        i += step.length;
    }
    return out;
}

void append_search_key(std::u32string& key, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Step step = decode_utf8(text, i);
        i += step.length;
        if (!step.valid) continue;
        const char32_t c = step.code_point;
        if (c < 0x80) {
            if (is_ascii_letter_or_digit(c)) key += static_cast<char32_t>(lower_ascii_byte(static_cast<char>(c)));
            continue;
        }
        std::array<char32_t, 4> parts{};
        const std::size_t part_count = decompose(c, parts);
        for (std::size_t p = 0; p < part_count; ++p) {
            if (in_ranges(NONSPACING_MARK_RANGES, parts[p])) continue;
            std::array<char32_t, 3> lower{};
            const std::size_t lower_count = lower_alone(parts[p], lower);
            for (std::size_t k = 0; k < lower_count; ++k) {
                const char32_t l = lower[k];
                if (l < 0x80 ? is_ascii_letter_or_digit(l) : is_letter_or_digit(l)) key += l;
            }
        }
    }
}
