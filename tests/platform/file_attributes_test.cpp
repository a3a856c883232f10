// Tests of what a path's attribute bits say.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/platform.hpp"

namespace {

TEST(AttributesOfBits, KindLinkAndContentKeptElsewhere) {
    struct Case {
        const char* what;
        std::uint32_t bits;
        PathKind kind;
        bool reparse_point;
        bool recall;
    };
    const Case cases[] = {
        {"a plain file (archive)", 0x20, PathKind::File, false, false},
        {"a plain folder", 0x10, PathKind::Folder, false, false},
        {"a read-only, hidden system folder", 0x17, PathKind::Folder, false, false},
        // A junction or a folder link, and a link to a file.
        {"a folder link", 0x410, PathKind::Folder, true, false},
        {"a file link", 0x420, PathKind::File, true, false},
        // Cloud files as an ordinary program sees them: no reparse bit, only the recall bit.
        {"a cloud file not on the disk", 0x400020, PathKind::File, false, true},
        {"a cloud folder not on the disk", 0x400010, PathKind::Folder, false, true},
        {"a folder fetched when opened", 0x40010, PathKind::Folder, false, true},
        {"an offline file", 0x1020, PathKind::File, false, true},
        {"an exposed cloud folder", 0x400410, PathKind::Folder, true, true},
        // Bits the program does not read change nothing: sparse, compressed, pinned, unpinned.
        {"other bits", 0x80200 | 0x100800 | 0x20, PathKind::File, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PathAttributes attributes = attributes_of_bits(c.bits);
        EXPECT_EQ(attributes.kind, c.kind);
        EXPECT_EQ(attributes.reparse_point, c.reparse_point);
        EXPECT_EQ(attributes.recall, c.recall);
    }
}

} // namespace
