// Telling what a drive letter is without touching the drive.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// What a drive letter is, as far as the program cares.
enum class DriveKind {
    // A local disk: what the program finds by itself is looked for there.
    Fixed,
    // A network share behind the letter: touching it can stall for as long as the share takes
    // to answer, tens of seconds for one that is gone.
    Network,
    // Anything else: removable, optical, a RAM disk, a letter with nothing behind it.
    Other,
};

// GetDriveTypeW's numbers for a local disk and a network drive.
inline constexpr std::uint32_t DRIVE_TYPE_FIXED = 3;
inline constexpr std::uint32_t DRIVE_TYPE_REMOTE = 4;

// The kind of a drive letter whose device is `target` (the first text QueryDosDeviceW gives for
// "X:", which reads only the system's name for the letter and touches no drive; empty when it
// gave none). A target under `\Device\LanmanRedirector` or `\Device\Mup`, one naming a
// redirector's `\;X:` connection, or a substitute for a share (`\??\UNC\...`) is Network. A
// substitute for a folder of another letter (`\??\Z:\x`) is what `letter_kind` says of that
// letter (upper case), told the same way. Only otherwise is `drive_type` called: it gives
// GetDriveTypeW's number for the letter's root, a query that may open the drive's root;
// DRIVE_TYPE_FIXED is Fixed, DRIVE_TYPE_REMOTE Network, any other Other.
DriveKind classify_drive(std::u16string_view target, const std::function<std::uint32_t()>& drive_type,
                         const std::function<DriveKind(char)>& letter_kind);
