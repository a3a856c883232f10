// What the attribute bits and the reparse tag of a path say.
#include "platform/file_attributes.hpp"

namespace {

// Turns attribute bits and a reparse tag into PathAttributes, and tells a mounted volume from a
// junction, which shares its tag. opened_path_attributes starts from path_attributes_of_bits and
// clears the reparse flag only when is_volume_name accepts the held target. No function here keeps
// state or calls the system.
char16_t ascii_lower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

// Whether `target` is a volume's own name, "\??\Volume{...}" with or without its final '\'.
bool is_volume_name(std::u16string_view target) {
    constexpr std::u16string_view PREFIX = u"\\??\\volume{";
    if (target.size() <= PREFIX.size()) return false;
    for (std::size_t i = 0; i < PREFIX.size(); ++i) {
        // Only the target's unit is lowered, so PREFIX has to stay in lower case.
        if (ascii_lower(target[i]) != PREFIX[i]) return false;
    }
    if (target.back() == u'\\') target.remove_suffix(1);
    return target.back() == u'}' && target.find(u'\\', PREFIX.size()) == std::u16string_view::npos;
}

} // namespace

PathAttributes path_attributes_of_bits(std::uint32_t bits) {
    constexpr std::uint32_t FETCHED_ELSEWHERE =
        FILE_ATTRIBUTE_BIT_OFFLINE | FILE_ATTRIBUTE_BIT_RECALL_ON_OPEN | FILE_ATTRIBUTE_BIT_RECALL_ON_DATA_ACCESS;
    return {(bits & FILE_ATTRIBUTE_BIT_DIRECTORY) != 0 ? PathKind::Folder : PathKind::File,
            (bits & FILE_ATTRIBUTE_BIT_REPARSE_POINT) != 0, (bits & FETCHED_ELSEWHERE) != 0};
}

PathAttributes opened_path_attributes(std::uint32_t bits, std::uint32_t reparse_tag, std::u16string_view mount_target) {
    PathAttributes attributes = path_attributes_of_bits(bits);
    if (attributes.reparse_point && reparse_tag == REPARSE_TAG_MOUNT_POINT && is_volume_name(mount_target)) {
        attributes.reparse_point = false;
    }
    return attributes;
}

bool is_mount_point(std::uint32_t bits, std::uint32_t reparse_tag) {
    return (bits & FILE_ATTRIBUTE_BIT_REPARSE_POINT) != 0 && reparse_tag == REPARSE_TAG_MOUNT_POINT;
}

std::u16string volume_root(std::u16string_view target) {
    std::u16string root(target);
    if (root.size() >= 2) root[1] = u'\\';
    if (root.empty() || root.back() != u'\\') root += u'\\';
    return root;
}
