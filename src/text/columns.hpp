// How many columns of a console text takes, and text cut or wrapped to a number of columns.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The columns a console draws the character `c` in: 0 for a combining mark, a format character
// or a Hangul vowel or final consonant that joins the syllable before it, 2 for a wide or
// fullwidth character (East_Asian_Width W or F, which most emoji are), 1 for any other.
std::size_t character_columns(char32_t c);

// The columns `text` takes on one line of a console: the sum of its characters' columns, where a
// character followed by U+FE0F (which asks for its emoji form) takes two, an ill-formed byte
// takes one (it is drawn as U+FFFD), and a control sequence (ESC "[" ... final byte) takes none.
std::size_t text_columns(std::string_view text);

// `text` itself when it takes at most `width` columns (`text_columns`); otherwise its longest
// beginning of whole characters (a character with the marks that follow it) that leaves one
// column for the "…" (U+2026) appended to it. `text` holds no control sequence; a `width` of 0
// gives the empty text.
std::string cut_to_columns(std::string_view text, std::size_t width);

// `items` joined by `separator`, as lines of at most `first_width` columns for the first and
// `width` columns for each later one (a caller puts its indent before them). A line breaks only
// between two items: the separator's part before its trailing spaces ends the line, and the next
// item begins the next one. An item too wide for a line of its own is broken between characters.
// An item may hold control sequences (they take no column), as long as each closes its own
// style. No items give no line.
std::vector<std::string> wrap_items(std::span<const std::string> items, std::string_view separator,
                                    std::size_t first_width, std::size_t width);

// The words of `text` (split at each space; runs of spaces give no empty word), as `wrap_items`
// takes them with the separator " ".
std::vector<std::string> words_of(std::string_view text);
