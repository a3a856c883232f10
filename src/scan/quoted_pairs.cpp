// Reading Steam's quoted keys and values: one walk over the bytes.
#include "scan/quoted_pairs.hpp"

namespace {

// The bytes that end a run of plain bytes: the quote and the line feed outside a token, and
// inside one also the '\'.
constexpr std::array<bool, 256> stops(bool inside) {
    std::array<bool, 256> stop{};
    stop['"'] = stop['\n'] = true;
    stop['\\'] = inside;
    return stop;
}
constexpr std::array<bool, 256> STOPS_OUTSIDE = stops(false);
constexpr std::array<bool, 256> STOPS_INSIDE = stops(true);

// Where the first byte at or after `i` that `stop` marks stands in `text`; its size when none.
std::size_t run_end(std::string_view text, std::size_t i, const std::array<bool, 256>& stop) {
    const char* at = text.data() + i;
    const char* end = text.data() + text.size();
    while (at != end && !stop[static_cast<unsigned char>(*at)]) ++at;
    return static_cast<std::size_t>(at - text.data());
}

} // namespace

bool QuotedPairReader::next(std::string_view& key, std::string_view& value) {
    // Walked in locals, which the compiler keeps in registers.
    const std::string_view text = text_;
    std::size_t at = at_;
    const std::size_t size = text.size();
    // The end of the text ends its last line as a line feed would.
    while (at <= size) {
        std::array<std::string_view, 2> pair; // the first two tokens closed on this line
        std::size_t closed = 0;
        while (true) {
            std::size_t i = run_end(text, at, STOPS_OUTSIDE);
            if (i == size || text[i] == '\n') {
                at = i + 1;
                break;
            }
            // A token from the quote at `i`: its bytes are copied only once a '\' shows.
            const std::size_t start = i + 1;
            std::string& unescaped = unescaped_[closed < 2 ? closed : 2];
            bool escaped = false;
            std::size_t run = start;
            bool open = true;
            while (true) {
                i = run_end(text, run, STOPS_INSIDE);
                if (i == size || text[i] == '\n') break;
                if (text[i] == '"') {
                    open = false;
                    break;
                }
                // A '\' takes the next byte as it is; one that ends the line leaves its token open.
                if (i + 1 == size || text[i + 1] == '\n') {
                    ++i;
                    break;
                }
                if (!escaped) unescaped.clear();
                escaped = true;
                unescaped.append(text, run, i - run);
                unescaped += text[i + 1];
                run = i + 2;
            }
            if (open) {
                at = i + 1;
                break;
            }
            if (escaped) unescaped.append(text, run, i - run);
            if (closed < 2)
                pair[closed] = escaped ? std::string_view(unescaped) : std::string_view(text.data() + start, i - start);
            ++closed;
            at = i + 1;
        }
        if (closed == 2) {
            key = pair[0];
            value = pair[1];
            at_ = at;
            return true;
        }
    }
    at_ = at;
    return false;
}

std::vector<QuotedPair> read_quoted_pairs(std::string_view text) {
    std::vector<QuotedPair> pairs;
    for_each_quoted_pair(text, [&pairs](std::string_view key, std::string_view value) {
        pairs.emplace_back(key, value);
        return true;
    });
    return pairs;
}
