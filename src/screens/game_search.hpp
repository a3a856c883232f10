// Finding games in the list by what a player types: by the words of their names, by what their
// names hold, or by one slip of the keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "screens/game_entry.hpp"

// How a search found its games, tried in this order, each only when the one before found none.
enum class SearchTier {
    // The typed words match runs of the name's words: each typed word cut into pieces that
    // begin the words of one run ("cs2" is c|s|2 on Counter-Strike 2, "gta5" g|t|a|5 on Grand
    // Theft Auto V), the runs in the typed order; then, for typed words of at most four
    // characters, with looser pieces ("ow2" is ow|2 on Overwatch 2).
    Words = 1,
    // The typed text's letters and digits are held anywhere in the name's.
    Inside = 2,
    // Every typed word of four characters or more is within one edit (two from eight
    // characters on) of a stretch of the name's letters and digits; every shorter one is held.
    Slip = 3,
};

// The games a search found: their places in the list (from 0), in list order for `Words` and
// `Inside` and by total edits then list order for `Slip`, and how they were found; no tier and
// no places when it found none.
struct FoundGames {
    std::optional<SearchTier> tier;
    std::vector<std::size_t> places;
};

// The games of `entries` that the search text `search` (trimmed, not empty) finds. Names and
// text are split into words at White_Space and at - : _ / . ( ) [ ] , & +, and each word is
// compared by its key (`append_search_key`): its letters and digits without accents, lower-cased.
// A name word that is a number word from one to twenty or a Roman numeral from i to xx also
// answers to its digits ("Six" to 6, "V" to 5; a first word "I" does not). A text without a
// letter or digit is compared with the names on their full lower-case forms, and only so.
FoundGames find_games_by_name(const std::vector<GameEntry>& entries, std::string_view search);

// The fewest edits (a character left out, added or changed, or two neighbours swapped) that turn
// `word` into some stretch of `text`, the empty one included: the optimal string alignment
// distance against the best stretch; `cap` (at least 1) when that is more, which the search
// uses to stop early.
std::size_t slip_distance(std::u32string_view word, std::u32string_view text, std::size_t cap = SIZE_MAX);
