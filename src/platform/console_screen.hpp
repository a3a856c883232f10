// The console as the screens use it: what it is, its clear, its alternate screen (escapes or a
// second screen buffer), and its end on Ctrl+C, Ctrl+Break or the window's close.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/platform.hpp"

// The console's alternate screen, entered and left by escapes where escapes are taken.
inline constexpr std::string_view ENTER_ALTERNATE_SCREEN = "\x1b[?1049h";
inline constexpr std::string_view LEAVE_ALTERNATE_SCREEN = "\x1b[?1049l";

// The console mode bit that has a console carry out escape sequences, as Windows numbers it.
inline constexpr std::uint32_t CONSOLE_MODE_BIT_VIRTUAL_TERMINAL_PROCESSING = 0x4;

// What standard output is, from what the console answered: `mode` is what GetConsoleMode read
// (none when it failed, as on a file or a pipe), `escapes_switched_on` whether SetConsoleMode then
// took that mode with virtual-terminal processing added.
ConsoleKind kind_of_console(std::optional<std::uint32_t> mode, bool escapes_switched_on);

// The console's own calls on its screen buffers.
class ScreenBuffers {
public:
    virtual ~ScreenBuffers() = default;
    // Makes a new screen buffer the console's active one and the one standard output writes to;
    // false when that failed, with nothing changed.
    virtual bool use_new_buffer() = 0;
    // Makes the buffer standard output wrote to before `use_new_buffer` the active one and
    // standard output's again, and closes the new one; false when that failed.
    virtual bool use_first_buffer() = 0;
    // Blanks the buffer standard output writes to (all of it when `whole_buffer`, else only the
    // rows its window shows) and puts the cursor at the top left of what was blanked; false
    // when that failed.
    virtual bool clear(bool whole_buffer) = 0;
    // The size of the window of the buffer standard output writes to; none when it has none.
    virtual std::optional<WindowSize> window_size() const = 0;
};

// The console behind standard output for a whole run, of the kind `kind`, writing to `out` and
// calling `buffers`. Its calls and those of `output()` may come from two threads (the console
// control handler's and the program's): each is done whole before the other starts.
class ConsoleScreen : public Console {
public:
    ConsoleScreen(ConsoleKind kind, Output& out, ScreenBuffers& buffers);

    ConsoleKind kind() const override { return kind_; }
    // The console's own clear, of the second screen buffer alone once the loop has it; without
    // one, of the window's rows alone, so that the player's scroll-back is never touched.
    bool clear() override;
    bool enter_alternate_screen() override;
    bool leave_alternate_screen() override;
    std::optional<WindowSize> window_size() const override;

    // Standard output as the screens write it: `out`, a piece at a time, and nothing once a
    // console event has ended the run.
    Output& output() { return output_; }

    // For Ctrl+C, Ctrl+Break and the window's close: what the screens wrote goes out, then the
    // reset of every style where the console takes escapes, then the alternate screen is left
    // where it was entered; from then on nothing is written.
    void end_on_console_event();

private:
    class LockedOutput : public Output {
    public:
        explicit LockedOutput(ConsoleScreen& screen) : screen_(screen) {}
        [[nodiscard]] bool write(std::string_view bytes) override;
        bool flush() override;

    private:
        ConsoleScreen& screen_;
    };

    bool leave_locked();

    const ConsoleKind kind_;
    Output& out_;
    ScreenBuffers& buffers_;
    LockedOutput output_{*this};
    std::mutex lock_;
    bool in_alternate_screen_ = false;
    bool ending_ = false;
};
