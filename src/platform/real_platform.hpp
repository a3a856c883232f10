// The machine the program runs on: the real files, registry, environment and console.
#pragma once

#include <memory>

#include "platform/platform.hpp"

class RealPlatform {
public:
    // On Windows the construction first keeps the system from showing error dialogs (a drive
    // with no medium, a file that cannot be opened): such a call fails instead, as any other.
    // Then `set_up_console` prepares the console and says what standard output is; without
    // it the platform takes standard output for no console.
    explicit RealPlatform(ConsoleKind (*set_up_console)() = nullptr);
    ~RealPlatform();
    RealPlatform(const RealPlatform&) = delete;
    RealPlatform& operator=(const RealPlatform&) = delete;

    const Platform& platform() const;
    // Standard error, written as standard output is.
    Output& errors() const;
    // For Ctrl+C, Ctrl+Break and the window's close, from the console control handler: the
    // console's style reset and its alternate screen left (`ConsoleScreen::end_on_console_event`).
    void end_on_console_event() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
