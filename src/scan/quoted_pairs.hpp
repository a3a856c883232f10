// Steam's text of quoted keys and values, as its app manifests and library list are written.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using QuotedPair = std::pair<std::string, std::string>;

// The pairs of `text` one at a time, without copying a token that holds no '\'.
class QuotedPairReader {
public:
    explicit QuotedPairReader(std::string_view text) : text_(text) {}

    // The (key, value) pair of the next line that holds exactly two quoted tokens; false when no
    // line is left. The texts stay valid until the next call.
    bool next(std::string_view& key, std::string_view& value);

private:
    std::string_view text_;
    std::size_t at_ = 0; // where the next line starts; past the end once the last line is read
    // The tokens with a '\', undone: the key's, the value's, and those after them on a line.
    std::array<std::string, 3> unescaped_;
};

// Hands `take` the (key, value) pair of each line of `text` that holds exactly two quoted
// tokens, in order, until it returns false. Lines end at a line feed; outside quotes every
// byte but a quote is ignored; inside quotes a '\' takes the next byte as it is, and a token
// still open at the end of its line does not count. The texts live only during the call.
template <typename Take>
void for_each_quoted_pair(std::string_view text, Take&& take) {
    QuotedPairReader reader(text);
    std::string_view key, value;
    while (reader.next(key, value)) {
        if (!take(key, value)) return;
    }
}

// The pairs of every line of `text` that holds exactly two quoted tokens, in order.
std::vector<QuotedPair> read_quoted_pairs(std::string_view text);
