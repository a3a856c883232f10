// The console as the screens use it, over its escapes and its screen buffers.
#include "platform/console_screen.hpp"

namespace {

// Ends every colour and bold the screens may have begun.
constexpr std::string_view RESET_STYLE = "\x1b[0m";

} // namespace

ConsoleKind kind_of_console(std::optional<std::uint32_t> mode, bool escapes_switched_on) {
    if (!mode) return ConsoleKind::NotAConsole;
    // The legacy console and Windows before 10 version 1511 refuse the flag: their player would
    // see every escape as text. A console that had it on already takes escapes as it is.
    const bool escapes = escapes_switched_on || (*mode & CONSOLE_MODE_BIT_VIRTUAL_TERMINAL_PROCESSING) != 0;
    return escapes ? ConsoleKind::Escapes : ConsoleKind::NoEscapes;
}

ConsoleScreen::ConsoleScreen(ConsoleKind kind, Output& out, ScreenBuffers& buffers)
    : kind_(kind), out_(out), buffers_(buffers) {}

bool ConsoleScreen::LockedOutput::write(std::string_view bytes) {
    std::lock_guard<std::mutex> hold(screen_.lock_);
    return !screen_.ending_ && screen_.out_.write(bytes);
}

bool ConsoleScreen::LockedOutput::flush() {
    std::lock_guard<std::mutex> hold(screen_.lock_);
    return !screen_.ending_ && screen_.out_.flush();
}

std::optional<WindowSize> ConsoleScreen::window_size() const {
    if (kind_ == ConsoleKind::NotAConsole) return std::nullopt;
    return buffers_.window_size();
}

bool ConsoleScreen::clear() {
    std::lock_guard<std::mutex> hold(lock_);
    if (ending_) return false;
    return buffers_.clear(in_alternate_screen_ && kind_ == ConsoleKind::NoEscapes);
}

bool ConsoleScreen::enter_alternate_screen() {
    std::lock_guard<std::mutex> hold(lock_);
    if (ending_) return false;
    if (in_alternate_screen_) return true;
    if (kind_ == ConsoleKind::NoEscapes) {
        // The console's calls act at once, past the output's buffer, and standard output then
        // writes to the new buffer: what was written before goes out first, to the first one.
        const bool flushed = out_.flush();
        in_alternate_screen_ = buffers_.use_new_buffer();
        return flushed && in_alternate_screen_;
    }
    // Where escapes stay bytes (a file, a pipe) they are written as to a console.
    in_alternate_screen_ = out_.write(ENTER_ALTERNATE_SCREEN);
    return in_alternate_screen_;
}

bool ConsoleScreen::leave_alternate_screen() {
    std::lock_guard<std::mutex> hold(lock_);
    if (ending_) return false;
    return leave_locked();
}

bool ConsoleScreen::leave_locked() {
    if (!in_alternate_screen_) return true;
    in_alternate_screen_ = false;
    if (kind_ == ConsoleKind::NoEscapes) {
        // The last screen goes to the second buffer before the first one is shown again.
        const bool flushed = out_.flush();
        return buffers_.use_first_buffer() && flushed;
    }
    return out_.write(LEAVE_ALTERNATE_SCREEN);
}

void ConsoleScreen::end_on_console_event() {
    std::lock_guard<std::mutex> hold(lock_);
    if (ending_) return;
    // A piece that holds the lock is written whole before this: the reset then ends any colour
    // it left on, before the alternate screen is left and the console shows the player's text.
    if (kind_ == ConsoleKind::Escapes) (void)out_.write(RESET_STYLE);
    (void)out_.flush();
    (void)leave_locked();
    (void)out_.flush();
    ending_ = true;
}
