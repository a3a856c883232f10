// The form of a path handed to the system's file calls, whatever the machine's long-path policy.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The length, in UTF-16 code units, from which a path is handed over in its `\\?\` form: the
// file calls refuse a path of MAX_PATH (260) units or more, its terminating NUL not counted,
// unless the machine's LongPathsEnabled policy is set or the path has that form.
inline constexpr std::size_t LONG_PATH_UNITS = 260;

// The path a Windows file call is given for `path` (UTF-16 units): when it is LONG_PATH_UNITS
// units or longer, its `\\?\` form, in which the system takes the path as it is; so that form is
// what the system makes of the path when it is short: '/' turned into '\', repeated separators
// made one, "." names dropped, a ".." name dropped with the name before it (never the drive or
// the server and share), one trailing '.' taken from each name that a separator follows, and
// every trailing '.' and ' ' from the last name when no separator ends the path; then `\\?\` put
// before a path on a drive (`C:\...`) or `\\?\UNC\` instead of the two separators of a share
// (`\\server\share\...`). A path shorter than that, a path already in a `\\?\` or `\\.\` form,
// and one that is neither on a drive nor on a share (a relative path), are given as they are.
std::u16string long_path_form(std::u16string_view path);
