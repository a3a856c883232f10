// The buffered standard-output writer.
#include "platform/output.hpp"

#include <utility>

BufferedOutput::BufferedOutput(std::function<bool(std::string_view)> sink, std::size_t capacity)
    : sink_(std::move(sink)), capacity_(capacity) {
    buffer_.reserve(capacity_);
}

BufferedOutput::~BufferedOutput() { flush(); }

bool BufferedOutput::write(std::string_view bytes) {
    // Once the sink has failed (a closed pipe, a full disk), every later write fails too,
    // so that a screen stops at once instead of pretending to be drawn.
    if (failed_) return false;
    if (buffer_.size() + bytes.size() > capacity_ && !flush()) return false;
    if (bytes.size() >= capacity_) {
        if (!sink_(bytes)) failed_ = true;
        return !failed_;
    }
    buffer_ += bytes;
    return true;
}

bool BufferedOutput::flush() {
    if (failed_) return false;
    if (buffer_.empty()) return true;
    bool ok = sink_(buffer_);
    buffer_.clear();
    if (!ok) failed_ = true;
    return ok;
}
