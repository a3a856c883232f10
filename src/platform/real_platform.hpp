// The machine the program runs on: the real files, registry, environment and console.
#pragma once

#include <memory>

#include "platform/platform.hpp"

class RealPlatform {
public:
    // On Windows the construction first keeps the system from showing error dialogs (a drive
    // with no medium, a file that cannot be opened): such a call fails instead, as any other.
    RealPlatform();
    ~RealPlatform();
    RealPlatform(const RealPlatform&) = delete;
    RealPlatform& operator=(const RealPlatform&) = delete;

    const Platform& platform() const;
    // Standard error, written as standard output is.
    Output& errors() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};
