// Telling what a drive letter is without touching the drive.
#include "platform/drive_kind.hpp"

#include <cstddef>

namespace {

char16_t ascii_lower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

bool starts_with_ascii_ci(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (ascii_lower(text[i]) != ascii_lower(prefix[i])) return false;
    }
    return true;
}

// Whether `target` names a redirector's connection for a letter: "\;X:" anywhere in it, as in
// "\Device\LanmanRedirector\;Z:0000000000012345\nas\games" or another redirector's.
bool names_a_connection(std::u16string_view target) {
    for (std::size_t at = target.find(u"\\;"); at != std::u16string_view::npos; at = target.find(u"\\;", at + 1)) {
        if (at + 3 < target.size() && ascii_lower(target[at + 2]) >= u'a' && ascii_lower(target[at + 2]) <= u'z' &&
            target[at + 3] == u':') {
            return true;
        }
    }
    return false;
}

// The device itself, without what follows it: "\Device\Mup" is a device, "\Device\Mupper" is not.
bool under_device(std::u16string_view target, std::u16string_view device) {
    return starts_with_ascii_ci(target, device) && (target.size() == device.size() || target[device.size()] == u'\\');
}

} // namespace

DriveKind classify_drive(std::u16string_view target, const std::function<std::uint32_t()>& drive_type,
                         const std::function<DriveKind(char)>& letter_kind) {
    if (under_device(target, u"\\Device\\LanmanRedirector") || under_device(target, u"\\Device\\Mup") ||
        starts_with_ascii_ci(target, u"\\??\\UNC\\") || names_a_connection(target)) {
        return DriveKind::Network;
    }
    // A substitute for a folder of another letter ("\??\Z:\x", as subst makes) is what that
    // letter is: a subst of a mapped share is on the share.
    if (target.size() >= 6 && starts_with_ascii_ci(target, u"\\??\\") && ascii_lower(target[4]) >= u'a' &&
        ascii_lower(target[4]) <= u'z' && target[5] == u':' && (target.size() == 6 || target[6] == u'\\')) {
        return letter_kind(static_cast<char>(ascii_lower(target[4]) - u'a' + 'A'));
    }
    const std::uint32_t type = drive_type();
    if (type == DRIVE_TYPE_FIXED) return DriveKind::Fixed;
    if (type == DRIVE_TYPE_REMOTE) return DriveKind::Network;
    return DriveKind::Other;
}
