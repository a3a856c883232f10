// Standard input as bytes (a file, a pipe, a terminal), read in blocks and handed out a line at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/platform.hpp"

// Cuts the bytes that `read` delivers, in blocks of any size, into lines.
class LineReader : public Input {
public:
    // `read(buffer, capacity)` stores up to `capacity` bytes at `buffer` and returns how many
    // it stored: 0 at the end of input, a negative number when the read failed.
    using Read = std::function<std::ptrdiff_t(char* buffer, std::size_t capacity)>;

    // `console` is what `is_console` answers: whether the bytes come from a terminal.
    explicit LineReader(Read read, bool console = false);

    // The bytes up to and with the next line feed, unchanged (a carriage return before it is
    // kept); at the end, the bytes after the last line feed if there are any; none once all
    // is handed out. A line already read is handed out without reading again, and after the
    // end of input or a failed read `read` is not called again.
    std::optional<std::string> read_line() override;
    bool is_console() const override { return console_; }

private:
    Read read_;
    std::string pending_;
    // How much of `pending_` is known to hold no line feed.
    std::size_t scanned_ = 0;
    bool finished_ = false;
    bool console_;
};
