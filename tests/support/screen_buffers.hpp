// A console's screen buffers that note each call in the transcript of what was written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/console_screen.hpp"
#include "platform/platform.hpp"

// Standard output as a transcript: each write appended, each flush noted as how far it reached.
class TranscriptOutput : public Output {
public:
    [[nodiscard]] bool write(std::string_view bytes) override {
        text += bytes;
        return true;
    }
    bool flush() override {
        flushed_to = text.size();
        return true;
    }
    std::string text;
    std::size_t flushed_to = 0;
};

// Screen buffers that write each call into `out`'s transcript: "<new buffer>", "<first buffer>",
// "<clear buffer>" (the whole buffer) or "<clear window>" (its window's rows), with a "!" before
// the ">" when something written before the call had not been flushed. `refuse_new` makes the
// console refuse a second buffer. Which buffer is shown is kept in `in_new_buffer`; the window
// is `window`, none unless a test sets it.
class FakeScreenBuffers : public ScreenBuffers {
public:
    explicit FakeScreenBuffers(TranscriptOutput& out, bool refuse_new = false) : out_(out), refuse_new_(refuse_new) {}
    bool use_new_buffer() override {
        note("new buffer");
        if (refuse_new_) return false;
        in_new_buffer = true;
        return true;
    }
    bool use_first_buffer() override {
        note("first buffer");
        in_new_buffer = false;
        return true;
    }
    bool clear(bool whole_buffer) override {
        note(whole_buffer ? "clear buffer" : "clear window");
        return true;
    }
    std::optional<WindowSize> window_size() const override { return window; }
    bool in_new_buffer = false;
    std::optional<WindowSize> window;

private:
    void note(const char* what) {
        const bool unflushed = out_.flushed_to != out_.text.size();
        out_.text += std::string("<") + what + (unflushed ? "!" : "") + ">";
        out_.flushed_to = out_.text.size();
    }
    TranscriptOutput& out_;
    bool refuse_new_;
};
