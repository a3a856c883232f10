// Finding games by what a player types: by words, inside the name, or with one slip.
#include "screens/game_search.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "text/lower_case.hpp"
#include "text/utf8_decode.hpp"

namespace {

// Whether the character `c` ends a word of a name or of a search text.
bool splits_words(char32_t c) {
    switch (c) {
    case '-':
    case ':':
    case '_':
    case '/':
    case '.':
    case '(':
    case ')':
    case '[':
    case ']':
    case ',':
    case '&':
    case '+':
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r': return true;
    default: return c >= 0x80 && is_white_space(c);
    }
}

// One word of a name or of a search text: where its key lies in the keys of its text, and the
// number it also answers to (0 for none).
struct Word {
    std::uint32_t start;
    std::uint32_t length;
    std::uint8_t number;
};

// The number words and Roman numerals from 1 to 20, each at its value less one.
constexpr std::array<std::string_view, 20> NUMBER_WORDS = {
    "one",    "two",    "three",    "four",     "five",    "six",     "seven",     "eight",    "nine",     "ten",
    "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
constexpr std::array<std::string_view, 20> ROMAN_NUMERALS = {"i",    "ii",  "iii",  "iv",    "v",   "vi",   "vii",
                                                             "viii", "ix",  "x",    "xi",    "xii", "xiii", "xiv",
                                                             "xv",   "xvi", "xvii", "xviii", "xix", "xx"};

bool key_is(std::u32string_view key, std::string_view ascii) {
    return key.size() == ascii.size() && std::equal(key.begin(), key.end(), ascii.begin(), [](char32_t k, char a) {
               return k == static_cast<unsigned char>(a);
           });
}

// The number from 1 to 20 that a name word's `key` spells, or 0.
std::uint8_t spelled_number(std::u32string_view key) {
    if (key.empty() || key.size() > 9) return 0;
    // Each of them begins with one of these letters, which most words do not.
    const std::u32string_view first_letters = U"efinostvx";
    if (first_letters.find(key.front()) == std::u32string_view::npos) return 0;
    for (std::size_t n = 0; n < NUMBER_WORDS.size(); ++n) {
        if (key_is(key, NUMBER_WORDS[n]) || key_is(key, ROMAN_NUMERALS[n])) return static_cast<std::uint8_t>(n + 1);
    }
    return 0;
}

// The digits of `number` (1 to 20) as characters; empty for 0.
std::u32string_view number_digits(std::uint8_t number, std::array<char32_t, 2>& digits) {
    if (number == 0) return {};
    if (number < 10) {
        digits[0] = static_cast<char32_t>('0' + number);
        return {digits.data(), 1};
    }
    digits[0] = static_cast<char32_t>('0' + number / 10);
    digits[1] = static_cast<char32_t>('0' + number % 10);
    return {digits.data(), 2};
}

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

// Appends the words of `text` to `words` and their keys to `keys`; a word whose key is empty is
// left out. With `numbers`, each word also gets the number it spells (not "i" as the first word).
void append_words(std::u32string& keys, std::vector<Word>& words, std::string_view text, bool numbers) {
    const std::size_t first_word = words.size();
    std::size_t word_start = 0;
    auto add = [&](std::size_t end) {
        const std::size_t key_start = keys.size();
        append_search_key(keys, text.substr(word_start, end - word_start));
        if (keys.size() == key_start) return;
        Word word{static_cast<std::uint32_t>(key_start), static_cast<std::uint32_t>(keys.size() - key_start), 0};
        if (numbers) {
            word.number = spelled_number(std::u32string_view(keys).substr(key_start));
            if (word.number == 1 && words.size() == first_word && keys.size() - key_start == 1) word.number = 0;
        }
        words.push_back(word);
    };
    std::size_t at = 0;
    while (at < text.size()) {
        // An ill-formed byte is part of a word, as any character that splits nothing.
        const Utf8Step step = decode_utf8(text, at);
        if (step.valid && splits_words(step.code_point)) {
            add(at);
            word_start = at + step.length;
        }
        at += step.length;
    }
    add(text.size());
}

// The words and keys of every name of the list, kept in one place for the whole search.
struct NameIndex {
    std::u32string keys;
    std::vector<Word> words;
    std::vector<std::uint32_t> first_word; // per name, and one past the last
};

NameIndex index_names(const std::vector<GameEntry>& entries) {
    NameIndex index;
    index.first_word.reserve(entries.size() + 1);
    for (const GameEntry& entry : entries) {
        index.first_word.push_back(static_cast<std::uint32_t>(index.words.size()));
        append_words(index.keys, index.words, entry.game.name, true);
    }
    index.first_word.push_back(static_cast<std::uint32_t>(index.words.size()));
    return index;
}

// One name as the search sees it: its words and the keys they point into.
struct Name {
    std::u32string_view keys;
    const Word* words;
    std::size_t count;

    std::u32string_view key(std::size_t w) const { return keys.substr(words[w].start, words[w].length); }
    // The name's key: its words' keys joined.
    std::u32string_view joined() const {
        if (count == 0) return {};
        return keys.substr(words[0].start, words[count - 1].start + words[count - 1].length - words[0].start);
    }
};

Name name_at(const NameIndex& index, std::size_t place) {
    const std::uint32_t first = index.first_word[place];
    return {index.keys, index.words.data() + first, index.first_word[place + 1] - first};
}

std::size_t common_prefix(std::u32string_view a, std::u32string_view b) {
    const std::size_t limit = std::min(a.size(), b.size());
    std::size_t n = 0;
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// Whether `piece` (two characters or more, no digit) fits `key` loosely: it begins with the
// key's first character and the key holds the rest in order.
bool fits_loosely(std::u32string_view piece, std::u32string_view key) {
    if (key.empty() || piece.front() != key.front()) return false;
    std::size_t k = 1;
    for (std::size_t p = 1; p < piece.size(); ++p) {
        while (k < key.size() && key[k] != piece[p]) ++k;
        if (k == key.size()) return false;
        ++k;
    }
    return true;
}

// Where the search keeps what it works with from name to name.
struct Scratch {
    std::vector<std::uint8_t> reach;
    std::vector<std::uint16_t> columns;
};

// The end (the place after its last word) of the earliest-ending run of words of `name`, at or
// after word `from`, that `typed` matches; none when no run does. With `loose`, a piece of two
// characters or more without a digit also fits a word loosely (`fits_loosely`).
std::optional<std::size_t> earliest_run_end(const Name& name, std::u32string_view typed, std::size_t from, bool loose,
                                            Scratch& scratch) {
    std::array<char32_t, 2> digits_buffer{};
    if (typed.size() == 1) {
        // One character: a whole word, or the first character of the name's first word.
        if (from == 0 && name.count > 0 && name.key(0).front() == typed.front()) return 1;
        for (std::size_t w = from; w < name.count; ++w) {
            if (name.key(w) == typed || number_digits(name.words[w].number, digits_buffer) == typed) return w + 1;
        }
        return std::nullopt;
    }
    // here[p]: the first p characters of `typed` are cut into pieces over the words of a run
    // that ends just before word w; next[p] the same for the run that ends with word w. Only
    // the places up to `top` can be set in `here`.
    const std::size_t width = typed.size() + 1;
    std::vector<std::uint8_t>& reach = scratch.reach;
    reach.assign(2 * width, 0);
    std::uint8_t* here = reach.data();
    std::uint8_t* next = here + width;
    std::size_t top = 0;
    for (std::size_t w = from; w < name.count; ++w) {
        here[0] = 1;
        std::size_t next_top = 0;
        const std::u32string_view key = name.key(w);
        const std::u32string_view digits = number_digits(name.words[w].number, digits_buffer);
        for (std::size_t p = 0; p <= std::min(top, typed.size() - 1); ++p) {
            if (here[p] == 0) continue;
            const std::u32string_view rest = typed.substr(p);
            const std::size_t longest = std::max(common_prefix(rest, key), common_prefix(rest, digits));
            for (std::size_t length = 1; length <= longest; ++length) next[p + length] = 1;
            next_top = std::max(next_top, p + longest);
            if (loose && !is_digit(rest.front())) {
                for (std::size_t length = 2; length <= rest.size(); ++length) {
                    const std::u32string_view piece = rest.substr(0, length);
                    if (is_digit(piece.back())) break;
                    if (fits_loosely(piece, key)) {
                        next[p + length] = 1;
                        next_top = std::max(next_top, p + length);
                    }
                }
            }
        }
        if (next[typed.size()] != 0) return w + 1;
        std::fill(here, here + top + 1, std::uint8_t{0});
        std::swap(here, next);
        top = next_top;
    }
    return std::nullopt;
}

// Whether the typed words match runs of `name`'s words in their order; with `loose`, the typed
// words of at most four characters get looser pieces.
bool matches_by_words(const Name& name, const std::vector<std::u32string_view>& typed, bool loose, Scratch& scratch) {
    std::size_t from = 0;
    for (std::u32string_view word : typed) {
        // The earliest end leaves the most words to the typed words after it.
        const std::optional<std::size_t> end = earliest_run_end(name, word, from, loose && word.size() <= 4, scratch);
        if (!end) return false;
        from = *end;
    }
    return true;
}

// The fewest edits from `word` to a stretch of `text`, counted no higher than `cap` (at least 1).
std::size_t capped_slip_distance(std::u32string_view word, std::u32string_view text, std::size_t cap,
                                 std::vector<std::uint16_t>& columns) {
    const std::size_t m = word.size();
    if (m == 0) return 0;
    const auto limit = static_cast<std::uint16_t>(std::clamp<std::size_t>(cap, 1, 0xFFFE));
    // Three columns of the table, for the text's characters j - 2, j - 1 and j; row i is the
    // first i characters of `word`, and row 0 is all zeros, as a stretch may begin anywhere. A
    // column is worked out only down to the row after the last one below `limit` in the column
    // before (Ukkonen's cut-off): every row under it is at `limit` too, and is kept so for the
    // next column by the one row written past the end.
    const std::size_t height = m + 2;
    columns.assign(3 * height, limit);
    std::uint16_t* before = columns.data();
    std::uint16_t* previous = before + height;
    std::uint16_t* current = previous + height;
    for (std::size_t i = 0; i <= m; ++i) previous[i] = static_cast<std::uint16_t>(std::min<std::size_t>(i, limit));
    std::size_t last_active = std::min<std::size_t>(m, limit - 1U);
    std::uint16_t best = previous[m];
    for (std::size_t j = 0; j < text.size() && best > 0; ++j) {
        const std::size_t bottom = std::min(m, last_active + 1);
        current[0] = 0;
        last_active = 0;
        for (std::size_t i = 1; i <= bottom; ++i) {
            unsigned value = previous[i - 1] + (word[i - 1] == text[j] ? 0U : 1U);
            value = std::min<unsigned>(value, previous[i] + 1U);
            value = std::min<unsigned>(value, current[i - 1] + 1U);
            if (i > 1 && j > 0 && word[i - 1] == text[j - 1] && word[i - 2] == text[j]) {
                value = std::min<unsigned>(value, before[i - 2] + 1U);
            }
            current[i] = static_cast<std::uint16_t>(std::min<unsigned>(value, limit));
            if (current[i] < limit) last_active = i;
        }
        current[bottom + 1] = limit;
        if (bottom == m) best = std::min(best, current[m]);
        std::uint16_t* spent = before;
        before = previous;
        previous = current;
        current = spent;
    }
    return best;
}

// The edit budget of a typed word of `length` characters in the slip tier.
std::size_t slip_budget(std::size_t length) { return length >= 8 ? 2 : 1; }

constexpr std::size_t SLIP_LENGTH = 4;

} // namespace

std::size_t slip_distance(std::u32string_view word, std::u32string_view text, std::size_t cap) {
    std::vector<std::uint16_t> columns;
    return capped_slip_distance(word, text, std::min(cap, std::max<std::size_t>(word.size(), 1)), columns);
}

FoundGames find_games_by_name(const std::vector<GameEntry>& entries, std::string_view search) {
    FoundGames found;
    std::u32string typed_keys;
    std::vector<Word> typed_words;
    append_words(typed_keys, typed_words, search, false);
    if (typed_words.empty()) {
        // No letter or digit to go by: what the names hold, on their full lower-case forms.
        const std::string text = to_lower_full(search);
        for (std::size_t place = 0; place < entries.size(); ++place) {
            if (to_lower_full(entries[place].game.name).find(text) != std::string::npos) found.places.push_back(place);
        }
        if (!found.places.empty()) found.tier = SearchTier::Inside;
        return found;
    }
    std::vector<std::u32string_view> typed;
    for (const Word& word : typed_words)
        typed.push_back(std::u32string_view(typed_keys).substr(word.start, word.length));

    const NameIndex index = index_names(entries);
    Scratch scratch;
    const bool any_short = std::any_of(typed.begin(), typed.end(), [](std::u32string_view w) { return w.size() <= 4; });
    for (const bool loose : {false, true}) {
        if (loose && !any_short) break;
        for (std::size_t place = 0; place < entries.size(); ++place) {
            if (matches_by_words(name_at(index, place), typed, loose, scratch)) found.places.push_back(place);
        }
        if (!found.places.empty()) {
            found.tier = SearchTier::Words;
            return found;
        }
    }

    for (std::size_t place = 0; place < entries.size(); ++place) {
        if (name_at(index, place).joined().find(typed_keys) != std::u32string_view::npos) found.places.push_back(place);
    }
    if (!found.places.empty()) {
        found.tier = SearchTier::Inside;
        return found;
    }

    std::vector<std::pair<std::size_t, std::size_t>> slipped; // total edits, place
    for (std::size_t place = 0; place < entries.size(); ++place) {
        const std::u32string_view key = name_at(index, place).joined();
        std::size_t total = 0;
        bool matches = true;
        for (std::u32string_view word : typed) {
            if (word.size() < SLIP_LENGTH) {
                matches = key.find(word) != std::u32string_view::npos;
            } else {
                const std::size_t budget = slip_budget(word.size());
                const std::size_t edits = capped_slip_distance(word, key, budget + 1, scratch.columns);
                matches = edits <= budget;
                total += edits;
            }
            if (!matches) break;
        }
        if (matches) slipped.emplace_back(total, place);
    }
    std::stable_sort(slipped.begin(), slipped.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [edits, place] : slipped) found.places.push_back(place);
    if (!found.places.empty()) found.tier = SearchTier::Slip;
    return found;
}
