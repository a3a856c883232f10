// The form of a path handed to the system's file calls.
#include "platform/long_path.hpp"

#include <vector>

namespace {

bool is_separator(char16_t unit) { return unit == u'\\' || unit == u'/'; }

bool is_letter(char16_t unit) { return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z'); }

// The names of `path` between its separators, each run of separators counting as one.
std::vector<std::u16string_view> names_of(std::u16string_view path) {
    std::vector<std::u16string_view> names;
    std::size_t at = 0;
    while (at < path.size()) {
        if (is_separator(path[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < path.size() && !is_separator(path[end])) ++end;
        names.push_back(path.substr(at, end - at));
        at = end;
    }
    return names;
}

} // namespace

std::u16string long_path_form(std::u16string_view path) {
    if (path.size() < LONG_PATH_UNITS) return std::u16string(path);
    const bool on_drive = path.size() >= 3 && is_letter(path[0]) && path[1] == u':' && is_separator(path[2]);
    const bool on_share = path.size() >= 3 && is_separator(path[0]) && is_separator(path[1]);
    // "\\?\" and "\\.\" paths already skip the system's own normalisation.
    const bool prefixed = on_share && (path[2] == u'?' || path[2] == u'.') && path.size() >= 4 && is_separator(path[3]);
    if (prefixed || (!on_drive && !on_share)) return std::u16string(path);

    std::u16string form = on_drive ? u"\\\\?\\" : u"\\\\?\\UNC\\";
    std::vector<std::u16string_view> names = names_of(on_drive ? path.substr(3) : path.substr(2));
    std::size_t kept_from = 0;
    if (on_drive) {
        form += path.substr(0, 2);
        form += u'\\';
    } else {
        // The server and the share are the root: no ".." goes above them.
        for (; kept_from < 2 && kept_from < names.size(); ++kept_from) {
            form += names[kept_from];
            form += u'\\';
        }
    }
    // What the system does to a path it normalises itself: "." names go, ".." takes the name
    // before it away (never the root), a name followed by another loses one trailing '.', and
    // the path's last name, when no separator ends the path, all its trailing dots and spaces.
    const bool ends_in_separator = is_separator(path.back());
    std::vector<std::u16string_view> kept;
    for (std::size_t i = kept_from; i < names.size(); ++i) {
        std::u16string_view name = names[i];
        if (name == u".") continue;
        if (name == u"..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        if (i + 1 < names.size() || ends_in_separator) {
            if (name.back() == u'.') name.remove_suffix(1);
        } else {
            while (!name.empty() && (name.back() == u'.' || name.back() == u' ')) name.remove_suffix(1);
        }
        if (!name.empty()) kept.push_back(name);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) form += u'\\';
        form += kept[i];
    }
    if (ends_in_separator && !kept.empty()) form += u'\\';
    return form;
}
