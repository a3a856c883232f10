// The line splitter over standard input's bytes.
#include "platform/line_reader.hpp"

#include <utility>

namespace {

// Gathers blocks in pending_ and cuts lines off its front, reading again only when no line feed is
// buffered.
constexpr std::size_t BLOCK_SIZE = 4096;

} // namespace

LineReader::LineReader(Read read, bool console) : read_(std::move(read)), console_(console) {}

std::optional<std::string> LineReader::read_line() {
    for (;;) {
        // After 4096 bytes without a line feed the search resumes at 4096, so a long line is not
        // rescanned.
        auto end = pending_.find('\n', scanned_);
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end + 1);
            pending_.erase(0, end + 1);
            scanned_ = 0;
            return line;
        }
        scanned_ = pending_.size();
        if (finished_) break;
        char buffer[BLOCK_SIZE];
        std::ptrdiff_t got = read_(buffer, sizeof buffer);
        if (got <= 0) {
            finished_ = true;
            continue;
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
    if (pending_.empty()) return std::nullopt;
    std::string line = std::move(pending_);
    // A moved-from string has unspecified content; clearing it makes the next call return none.
    pending_.clear();
    scanned_ = 0;
    return line;
}
