// The install folder and the executables a source records for a game, in the form kept.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The folder `recorded` names, with '/' turned into '\', one pair of surrounding quotes and
// the trailing separators removed (a drive's root keeps its one: "D:\"); none unless it is
// then an absolute path on a drive letter that Windows could open: never a relative or
// drive-relative path ("Games", "C:Games"), a UNC or device path ("\\server\share", "\\?\C:\",
// "\\.\C:"), one with a ".." component, or one holding a control character or any of
// < > : " | ? * past its drive.
std::optional<std::string> install_folder_of(std::string_view recorded);

// The part of `path` after its last '\' or '/'; all of it when it has neither.
std::string_view file_name_of(std::string_view path);

// The most executables kept for one game; real games name one to a handful.
inline constexpr std::size_t MAX_SOURCE_EXECUTABLES = 16;

// The longest file name in UTF-8 bytes that Windows could hold: 255 UTF-16 units, each at
// most 3 bytes (a pair of surrogates is 4 bytes for 2 units).
inline constexpr std::size_t MAX_FILE_NAME_BYTES = 765;

// Appends `executable` to `executables` unless it already holds `MAX_SOURCE_EXECUTABLES`, its file
// name is empty or longer than any Windows file name, or one already there has the same file
// name once both are lower-cased with the full mapping.
void add_executable(std::vector<std::string>& executables, std::string_view executable);
