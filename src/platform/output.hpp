// The buffered writer over a raw byte sink.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

// Buffers whole pieces and hands them to `sink` in large blocks, so that a piece (and with
// it a UTF-8 character or an escape sequence) is never split across two system writes.
class BufferedOutput : public Output {
public:
    // `sink` writes all of its bytes and returns false when it could not.
    explicit BufferedOutput(std::function<bool(std::string_view)> sink, std::size_t capacity = 1 << 16);
    ~BufferedOutput() override;
    [[nodiscard]] bool write(std::string_view bytes) override;
    bool flush() override;

private:
    std::function<bool(std::string_view)> sink_;
    std::size_t capacity_;
    std::string buffer_;
    bool failed_ = false;
};
