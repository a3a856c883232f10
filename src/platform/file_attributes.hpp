// What the attribute bits and the reparse tag of a path say, as Windows numbers them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

// The file attribute bits the program reads.
inline constexpr std::uint32_t FILE_ATTRIBUTE_BIT_OFFLINE = 0x1000;
inline constexpr std::uint32_t FILE_ATTRIBUTE_BIT_DIRECTORY = 0x10;
inline constexpr std::uint32_t FILE_ATTRIBUTE_BIT_REPARSE_POINT = 0x400;
inline constexpr std::uint32_t FILE_ATTRIBUTE_BIT_RECALL_ON_OPEN = 0x40000;
inline constexpr std::uint32_t FILE_ATTRIBUTE_BIT_RECALL_ON_DATA_ACCESS = 0x400000;

// The reparse tag of a junction and of a volume mounted in a folder alike.
inline constexpr std::uint32_t REPARSE_TAG_MOUNT_POINT = 0xA0000003;

// What the attribute bits `bits` of a listing entry or of an opened path say, every reparse
// point counting as one. A cloud placeholder shows no reparse bit to an ordinary program, only
// its recall bit.
PathAttributes path_attributes_of_bits(std::uint32_t bits);

// What an opened path is, from its attribute bits `bits`, its reparse tag `reparse_tag` (0 when
// it is no reparse point) and, for a mount-point tag, `mount_target`, the substitute name the
// reparse point holds: a mount point whose target is a volume's own name (`\??\Volume{...}\`) is
// a volume mounted in the folder, no reparse point; any other reparse point (a junction, whose
// target is a folder's path, a symbolic link, a tag of 0 as Wine gives its links) is one.
PathAttributes opened_path_attributes(std::uint32_t bits, std::uint32_t reparse_tag, std::u16string_view mount_target);

// Whether a listing entry with the attribute bits `bits` and the reparse tag `reparse_tag` is a
// reparse point of the mount-point kind (a junction or a mounted volume).
bool is_mount_point(std::uint32_t bits, std::uint32_t reparse_tag);

// The path that opens the root of the volume whose own name is `target` (`\??\Volume{...}\` as a
// mount point holds it): `\\?\Volume{...}\`.
std::u16string volume_root(std::u16string_view target);
