// Tests of what a path's attribute bits say.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/file_attributes.hpp"

namespace {

TEST(PathAttributesOfBits, KindLinkAndContentKeptElsewhere) {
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
        const PathAttributes attributes = path_attributes_of_bits(c.bits);
        EXPECT_EQ(attributes.kind, c.kind);
        EXPECT_EQ(attributes.reparse_point, c.reparse_point);
        EXPECT_EQ(attributes.recall, c.recall);
    }
}

TEST(OpenedPathAttributes, AVolumeMountedInAFolderIsADriveAndEveryOtherReparsePointALink) {
    constexpr std::uint32_t SYMLINK_TAG = 0xA000000C;
    constexpr std::uint32_t CLOUD_TAG = 0x9000701A;
    const std::u16string volume = u"\\??\\Volume{0b5a2c1e-8d3f-4e21-9c77-5e0a12b4c3d9}\\";
    struct Case {
        const char* what;
        std::uint32_t bits;
        std::uint32_t tag;
        std::u16string target;
        PathKind kind;
        bool reparse_point;
        bool recall;
    };
    const Case cases[] = {
        {"a plain folder", 0x10, 0, u"", PathKind::Folder, false, false},
        {"a mounted volume", 0x410, REPARSE_TAG_MOUNT_POINT, volume, PathKind::Folder, false, false},
        {"a mounted volume, no final separator", 0x410, REPARSE_TAG_MOUNT_POINT, volume.substr(0, volume.size() - 1),
         PathKind::Folder, false, false},
        {"a mounted volume, name in another case", 0x410, REPARSE_TAG_MOUNT_POINT,
         u"\\??\\VOLUME{0b5a2c1e-8d3f-4e21-9c77-5e0a12b4c3d9}\\", PathKind::Folder, false, false},
        // A junction carries the same tag; its target is a folder's path.
        {"a junction to a folder", 0x410, REPARSE_TAG_MOUNT_POINT, u"\\??\\D:\\Games", PathKind::Folder, true, false},
        {"a junction into a volume's folder", 0x410, REPARSE_TAG_MOUNT_POINT, volume + u"Games", PathKind::Folder, true,
         false},
        {"a mount point whose target is unreadable", 0x410, REPARSE_TAG_MOUNT_POINT, u"", PathKind::Folder, true,
         false},
        {"a symbolic link", 0x410, SYMLINK_TAG, volume, PathKind::Folder, true, false},
        // Wine shows a host link with the reparse bit and a tag of 0.
        {"a reparse point with no tag", 0x410, 0, u"", PathKind::Folder, true, false},
        {"an exposed cloud folder", 0x400410, CLOUD_TAG, u"", PathKind::Folder, true, true},
        {"a cloud folder as ordinary programs see it", 0x400010, 0, u"", PathKind::Folder, false, true},
        // A mount-point tag without the reparse bit is no reparse point at all.
        {"a tag without the bit", 0x10, REPARSE_TAG_MOUNT_POINT, u"\\??\\D:\\Games", PathKind::Folder, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PathAttributes attributes = opened_path_attributes(c.bits, c.tag, c.target);
        EXPECT_EQ(attributes.kind, c.kind);
        EXPECT_EQ(attributes.reparse_point, c.reparse_point);
        EXPECT_EQ(attributes.recall, c.recall);
    }
    EXPECT_TRUE(is_mount_point(0x410, REPARSE_TAG_MOUNT_POINT));
    EXPECT_FALSE(is_mount_point(0x410, SYMLINK_TAG));
    EXPECT_FALSE(is_mount_point(0x410, 0));
    EXPECT_FALSE(is_mount_point(0x10, REPARSE_TAG_MOUNT_POINT)) << "a listing's tag counts only with the bit";
    EXPECT_EQ(volume_root(volume), u"\\\\?\\Volume{0b5a2c1e-8d3f-4e21-9c77-5e0a12b4c3d9}\\");
    EXPECT_EQ(volume_root(volume.substr(0, volume.size() - 1)), volume_root(volume));
}

} // namespace
