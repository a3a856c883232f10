// Joining two parts of a Windows path.
#pragma once

#include <string>
#include <string_view>

// What a bare drive (a letter and its colon alone, such as "C:") means as the first part of a
// join.
enum class BareDrive {
    // The drive's root: "D:" and "steamapps" give "D:\steamapps". The sources join folders
    // that launchers recorded, and a launcher that records a folder as "D:" means the drive,
    // not whatever folder the checker's process last used on it.
    Root,
    // The drive's current folder: "C:" and "x" give "C:x", as the system itself joins path
    // components. The settings file's location is built from APPDATA, a path as the system
    // gives it, so it is joined by the system's rule.
    CurrentFolder,
};

// `first` and `second` joined with '\'. None goes between them when `first` is empty (the
// result is then `second`, a relative path), when it already ends in '\' or '/', or when it
// is a bare drive and `bare_drive` is CurrentFolder. Nothing else is changed.
std::string join_path(std::string_view first, std::string_view second, BareDrive bare_drive = BareDrive::Root);
