// Tests of telling what a drive letter is from its device name, and from its type only when needed.
#include "platform/drive_kind.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr std::uint32_t DRIVE_TYPE_UNKNOWN = 0;
constexpr std::uint32_t DRIVE_TYPE_NO_ROOT = 1;
constexpr std::uint32_t DRIVE_TYPE_REMOVABLE = 2;
constexpr std::uint32_t DRIVE_TYPE_CDROM = 5;
constexpr std::uint32_t DRIVE_TYPE_RAMDISK = 6;

TEST(ClassifyDrive, ASharesNameSaysItWithoutAskingTheDrive) {
    struct Case {
        const char* what;
        std::u16string target;
        std::uint32_t drive_type;
        DriveKind expected;
        bool asks_the_type;
        char letter_asked = 0; // the other letter whose kind is asked, if any
    };
    const Case cases[] = {
        // A mapped share, in the forms Windows names them: never asked about.
        {"LanmanRedirector", u"\\Device\\LanmanRedirector\\;Z:0000000000012345\\nas\\games", DRIVE_TYPE_FIXED,
         DriveKind::Network, false},
        {"Mup", u"\\Device\\Mup\\;LanmanRedirector\\;Z:0000000000012345\\nas\\games", DRIVE_TYPE_FIXED,
         DriveKind::Network, false},
        {"another redirector's connection", u"\\Device\\WebDavRedirector\\;W:000000000001a2b3\\host\\DavWWWRoot",
         DRIVE_TYPE_FIXED, DriveKind::Network, false},
        {"in another case", u"\\device\\lanmanredirector\\;z:0000000000012345\\nas\\games", DRIVE_TYPE_FIXED,
         DriveKind::Network, false},
        {"the redirector alone", u"\\Device\\Mup", DRIVE_TYPE_FIXED, DriveKind::Network, false},
        {"a substitute for a share", u"\\??\\UNC\\nas\\games", DRIVE_TYPE_FIXED, DriveKind::Network, false},
        // A local volume, a substitute for a local folder, an empty name: the type decides.
        {"a local volume", u"\\Device\\HarddiskVolume3", DRIVE_TYPE_FIXED, DriveKind::Fixed, true},
        // A substitute for another letter's folder is what that letter is, whatever its own type
        // says: here Z: is a mapped share, C: a local disk, E: a removable drive.
        {"a substitute for a local folder", u"\\??\\C:\\Games", DRIVE_TYPE_REMOTE, DriveKind::Fixed, false, 'C'},
        {"a substitute for a folder of a share's letter", u"\\??\\Z:\\x", DRIVE_TYPE_FIXED, DriveKind::Network, false,
         'Z'},
        {"a substitute for a share's letter itself", u"\\??\\z:", DRIVE_TYPE_FIXED, DriveKind::Network, false, 'Z'},
        {"a substitute on a removable drive", u"\\??\\E:\\Games", DRIVE_TYPE_FIXED, DriveKind::Other, false, 'E'},
        {"a name that only starts like a letter", u"\\??\\Z:x", DRIVE_TYPE_FIXED, DriveKind::Fixed, true},
        {"a volume by its name", u"\\??\\Volume{0b5a2c1e-0000-0000-0000-100000000000}", DRIVE_TYPE_FIXED,
         DriveKind::Fixed, true},
        {"a device whose name only starts like one", u"\\Device\\Mupper", DRIVE_TYPE_FIXED, DriveKind::Fixed, true},
        {"a semicolon that names no letter", u"\\Device\\Odd\\;1:x", DRIVE_TYPE_FIXED, DriveKind::Fixed, true},
        {"no name", u"", DRIVE_TYPE_FIXED, DriveKind::Fixed, true},
        // A drive the system reports as remote by its type (as Wine's drive settings can).
        {"remote by its type", u"\\Device\\HarddiskVolume4", DRIVE_TYPE_REMOTE, DriveKind::Network, true},
        {"remote with no name", u"", DRIVE_TYPE_REMOTE, DriveKind::Network, true},
        {"removable", u"\\Device\\HarddiskVolume5", DRIVE_TYPE_REMOVABLE, DriveKind::Other, true},
        {"optical", u"\\Device\\CdRom0", DRIVE_TYPE_CDROM, DriveKind::Other, true},
        {"RAM disk", u"\\Device\\Ramdisk", DRIVE_TYPE_RAMDISK, DriveKind::Other, true},
        {"unknown", u"\\Device\\Thing", DRIVE_TYPE_UNKNOWN, DriveKind::Other, true},
        {"no root", u"", DRIVE_TYPE_NO_ROOT, DriveKind::Other, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool asked = false;
        char letter_asked = 0;
        const DriveKind kind = classify_drive(
            c.target,
            [&] {
                asked = true;
                return c.drive_type;
            },
            [&](char letter) {
                letter_asked = letter;
                return letter == 'Z' ? DriveKind::Network : letter == 'C' ? DriveKind::Fixed : DriveKind::Other;
            });
        EXPECT_EQ(kind, c.expected);
        EXPECT_EQ(asked, c.asks_the_type);
        EXPECT_EQ(letter_asked, c.letter_asked);
    }
}

} // namespace
