// Tests of the form a path is handed to the system's file calls in.
#include "platform/long_path.hpp"

#include <gtest/gtest.h>

#include <string>

#include "text/utf.hpp"

namespace {

// `head` followed by as many 'a' as make `units` UTF-16 units in all.
std::u16string padded(std::u16string head, std::size_t units) {
    head.resize(units, u'a');
    return head;
}

TEST(LongPathForm, FromTwoHundredSixtyUnitsTheSystemTakesThePathAsItIs) {
    const std::u16string drive = u"C:\\Steam Library\\steamapps\\common\\";
    const std::u16string share = u"\\\\nas\\games\\steamapps\\";
    struct Case {
        const char* what;
        std::u16string path;
        std::u16string expected;
    };
    const Case cases[] = {
        // On a drive: 259 units are short enough, 260 are not.
        {"drive, 259", padded(drive, 259), padded(drive, 259)},
        {"drive, 260", padded(drive, 260), u"\\\\?\\" + padded(drive, 260)},
        {"drive, 300", padded(drive, 300), u"\\\\?\\" + padded(drive, 300)},
        {"drive, 1000", padded(drive, 1000), u"\\\\?\\" + padded(drive, 1000)},
        // The length is in UTF-16 units: an emoji outside the BMP counts two.
        {"drive, 259 units with an emoji", padded(drive + u"\U0001F3AE", 259), padded(drive + u"\U0001F3AE", 259)},
        {"drive, 260 units with an emoji", padded(drive + u"\U0001F3AE", 260),
         u"\\\\?\\" + padded(drive + u"\U0001F3AE", 260)},
        // On a share: the two leading separators become "\\?\UNC\".
        {"share, 259", padded(share, 259), padded(share, 259)},
        {"share, 260", padded(share, 260), u"\\\\?\\UNC" + padded(share, 260).substr(1)},
        {"share, 300", padded(share, 300), u"\\\\?\\UNC" + padded(share, 300).substr(1)},
        // What the system would have mended itself is mended first: '/' and repeated separators.
        {"forward slashes", padded(u"D:/Games/Game/", 300), u"\\\\?\\" + padded(u"D:\\Games\\Game\\", 300)},
        {"repeated separators", padded(u"D:\\\\Games/\\Game\\", 300), u"\\\\?\\" + padded(u"D:\\Games\\Game\\", 298)},
        {"share with forward slashes", padded(u"//nas//games/", 300), u"\\\\?\\UNC\\" + padded(u"nas\\games\\", 297)},
        // Already in a form the system takes as it is, or not rooted: as it is.
        {"already long form", u"\\\\?\\" + padded(drive, 300), u"\\\\?\\" + padded(drive, 300)},
        {"device form", u"\\\\.\\" + padded(drive, 300), u"\\\\.\\" + padded(drive, 300)},
        {"relative", padded(u"steamapps\\", 300), padded(u"steamapps\\", 300)},
        {"drive-relative", padded(u"C:steamapps\\", 300), padded(u"C:steamapps\\", 300)},
        // A short path keeps its '/' and its repeated separators: the system mends them.
        {"short with slashes", u"D:/Games//Game/", u"D:/Games//Game/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf16_to_utf8_lossy(long_path_form(c.path)), utf16_to_utf8_lossy(c.expected));
    }
}

TEST(LongPathForm, WhatTheSystemMakesOfAShortPathIsTheLongForm) {
    // `name` makes each path long: 250 units, so that every path below is 260 or more.
    const std::u16string name = padded(u"Ember", 250);
    struct Case {
        const char* what;
        std::u16string path;
        std::u16string expected; // with `name` at its end, long
    };
    const Case cases[] = {
        {"a '.' name", u"D:\\Games\\.\\", u"D:\\Games\\"},
        {"'.' names in a row and at the start", u"D:\\.\\Games\\.\\.\\", u"D:\\Games\\"},
        {"a '..' name takes the one before it", u"D:\\Games\\Old\\..\\", u"D:\\Games\\"},
        {"'..' never goes above the drive", u"D:\\..\\..\\Games\\", u"D:\\Games\\"},
        {"a folder's trailing '.'", u"D:\\Games.\\Tundra.\\", u"D:\\Games\\Tundra\\"},
        // Only the last name loses its spaces: a folder's trailing space is part of its name.
        {"a folder's trailing space", u"D:\\Games \\", u"D:\\Games \\"},
        {"on a share", u"\\\\nas\\games\\.\\Old\\..\\Lib.\\", u"\\\\nas\\games\\Lib\\"},
        {"'..' never goes above the share", u"\\\\nas\\games\\..\\..\\", u"\\\\nas\\games\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string path = c.path + name;
        ASSERT_GE(path.size(), LONG_PATH_UNITS);
        const std::u16string expected =
            (c.expected[1] == u':' ? u"\\\\?\\" + c.expected : u"\\\\?\\UNC" + c.expected.substr(1)) + name;
        EXPECT_EQ(utf16_to_utf8_lossy(long_path_form(path)), utf16_to_utf8_lossy(expected));
        // The same path short: given as it is, for the system to mend.
        const std::u16string short_path = c.path + u"Ember";
        EXPECT_EQ(long_path_form(short_path), short_path);
    }

    // The last name, when no separator ends the path, loses every trailing dot and space;
    // when one does, it is a folder's name like any other.
    struct End {
        const char* what;
        std::u16string tail;
        std::u16string expected;
    };
    const End ends[] = {
        {"trailing dots and spaces", u". . ..", u""},
        {"a trailing space", u" ", u""},
        {"a final '.' name", u"\\.", u""},
        {"a final '..' name", u"\\Old\\..", u""},
        {"a separator after a space", u" \\", u" \\"},
        {"a separator after a dot", u".\\", u"\\"},
    };
    const std::u16string folder = u"D:\\Games\\" + name;
    for (const End& e : ends) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(utf16_to_utf8_lossy(long_path_form(folder + e.tail)),
                  utf16_to_utf8_lossy(u"\\\\?\\" + folder + e.expected));
    }
}

} // namespace
