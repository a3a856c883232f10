// The form of a path handed to the system's file calls.
#include "platform/long_path.hpp"

namespace {

bool is_separator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

bool is_letter(char16_t unit) { return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z'); }

} // namespace

std::u16string long_path_form(std::u16string_view path) {
    if (path.size() < LONG_PATH_UNITS) return std::u16string(path);
    const bool on_drive = path.size() >= 3 && is_letter(path[0]) && path[1] == u':' && is_separator(path[2]);
    const bool on_share = path.size() >= 3 && is_separator(path[0]) && is_separator(path[1]);
    // "\\?\" and "\\.\" paths already skip the system's own normalisation.
    const bool prefixed = on_share && (path[2] == u'?' || path[2] == u'.') && path.size() >= 4 && is_separator(path[3]);
    if (prefixed || (!on_drive && !on_share)) return std::u16string(path);

    std::u16string form = on_drive ? u"\\\\?\\" : u"\\\\?\\UNC";
    // The rest, from the drive letter or from the separator before the server's name, with one
    // '\' for each run of separators: the system no longer does that for the path.
    for (std::size_t at = on_drive ? 0 : 1; at < path.size(); ++at) {
        if (!is_separator(path[at])) {
            form += path[at];
        } else if (form.back() != u'\\') {
            form += u'\\';
        }
    }
    return form;
}
