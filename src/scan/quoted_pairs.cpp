// Reading Steam's quoted keys and values: one walk over the bytes.
#include "scan/quoted_pairs.hpp"

#include <array>

void for_each_quoted_pair(std::string_view text, const std::function<bool(std::string_view, std::string_view)>& take) {
    std::array<std::string, 2> pair; // the first two tokens closed on the current line
    std::string token;               // the token being read
    std::size_t closed = 0;          // the tokens closed on the current line
    bool inside = false;             // between the quotes of a token
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The end of the text ends its last line as a line feed would.
        const char c = i < text.size() ? text[i] : '\n';
        if (c == '\n') {
            if (closed == 2 && !take(pair[0], pair[1])) return;
            closed = 0;
            inside = false;
        } else if (c == '"') {
            if (inside) {
                if (closed < 2) std::swap(pair[closed], token); // keeps both buffers for reuse
                ++closed;
            }
            token.clear();
            inside = !inside;
        } else if (inside && c == '\\') {
            // One that ends the line leaves its token open.
            if (i + 1 < text.size() && text[i + 1] != '\n') token += text[++i];
        } else if (inside) {
            token += c;
        }
    }
}

std::vector<QuotedPair> read_quoted_pairs(std::string_view text) {
    std::vector<QuotedPair> pairs;
    for_each_quoted_pair(text, [&pairs](std::string_view key, std::string_view value) {
        pairs.emplace_back(key, value);
        return true;
    });
    return pairs;
}
