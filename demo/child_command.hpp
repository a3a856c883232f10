// What the test launcher and the console probe share: both start one program with their own
// environment, edited by their arguments, and the program's arguments after "--":
//
//   [NAME=VALUE | -NAME]... -- program.exe [argument]...
//
// NAME=VALUE sets a variable (an empty VALUE sets it empty), -NAME removes it; names are
// compared without regard to case, as Windows does.
#pragma once

#include <optional>
#include <string>

struct ChildCommand {
    std::wstring program;      // the program as named after "--"
    std::wstring command_line; // the program and its arguments, each quoted for the C run time
    std::wstring environment;  // a block for CreateProcessW with CREATE_UNICODE_ENVIRONMENT
};

// The command that argv[first] and the arguments after it describe, with the environment of
// this process as its base; nothing when no program follows a "--".
std::optional<ChildCommand> read_child_command(int argc, wchar_t** argv, int first);
