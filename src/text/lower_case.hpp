// Full Unicode lower-casing, ASCII case folding, White_Space trimming, letters and digits, and the
// key a text is searched by.
#pragma once

#include <span>
#include <string>
#include <string_view>

// `text` with the full Unicode lower-case mapping applied to the whole string: the simple
// mappings, the unconditional special ones (U+0130 becomes U+0069 U+0307) and the
// Final_Sigma rule. Ill-formed UTF-8 bytes are kept as they are.
std::string to_lower_full(std::string_view text);

// `text` with A-Z turned into a-z and every other byte kept.
std::string ascii_lower(std::string_view text);

// Whether `a` and `b` have the same length and are equal once A-Z are lowered.
bool equals_ascii_ci(std::string_view a, std::string_view b);

// The place in `words` (ASCII, lower case) of the first that `to_lower_full(text)` holds, or
// `words.size()` when it holds none. A short ASCII `text` is lowered without a block of its
// own.
std::size_t first_word_in_lower_case(std::string_view text, std::span<const std::string_view> words);

// Whether `c` has the Unicode White_Space property.
bool is_white_space(char32_t c);

// `text` without the White_Space characters at its start and end; characters inside stay.
// `text` must be valid UTF-8.
std::string_view trim_white_space(std::string_view text);

// Whether `c` is a letter or a digit: its General_Category is L* or N*.
bool is_letter_or_digit(char32_t c);

// The letters and digits of `text` outside ASCII (`is_letter_or_digit`), in their order, each in
// its full lower-case form taken alone, without looking at its neighbours (so a capital sigma
// always becomes U+03C3); empty when there are none. Ill-formed UTF-8 bytes are left out.
std::string non_ascii_letters_and_digits_lower(std::string_view text);

// Appends to `key` the letters and digits `text` is searched by: each character replaced by its
// full canonical decomposition (Hangul syllables by their jamo), the nonspacing marks
// (General_Category Mn) dropped, each character left in its full lower-case form taken alone,
// and of those only the letters and digits (`is_letter_or_digit`), in order. So "Tōkyō" gives
// "tokyo", "Rainbow Six®" "rainbowsix" and "剑网3" "剑网3". Ill-formed UTF-8 bytes are left out.
void append_search_key(std::u32string& key, std::string_view text);
