/*
 * Turns the arguments into what a child process needs: a program name, one quoted command line and
 * an environment block. The process's own environment is first copied into a map that ignores
 * case. The edits before "--" are then applied to it from left to right, so a later one wins over
 * an earlier one. Only after that is the map flattened into the block.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "child_command.hpp"

#include <cstddef>
#include <cwchar>
#include <map>

namespace {

struct NoCase {
    // Names that differ only in case are one key, so PATH=x replaces the value of an existing
    // Path, which keeps its old spelling.
    bool operator()(const std::wstring& a, const std::wstring& b) const { return _wcsicmp(a.c_str(), b.c_str()) < 0; }
};

using Environment = std::map<std::wstring, std::wstring, NoCase>;

Environment own_environment() {
    Environment environment;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        // Each entry ends in a null, and an empty entry ends the block.
        for (wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
            std::wstring text = entry;
            // From the second character on: the hidden "=C:=C:\..." entries keep their names.
            std::size_t equals = text.find(L'=', 1);
            if (equals != std::wstring::npos) environment[text.substr(0, equals)] = text.substr(equals + 1);
        }
        FreeEnvironmentStringsW(block);
    }
    return environment;
}

// `argument` quoted so that the C run time of the child splits it back unchanged.
std::wstring quoted(const std::wstring& argument) {
    // An empty argument must get quotes, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring result = L"\"";
    for (std::size_t i = 0;; ++i) {
        std::size_t backslashes = 0;
        while (i < argument.size() && argument[i] == L'\\') {
            ++i;
            ++backslashes;
        }
        if (i == argument.size()) {
            result.append(backslashes * 2, L'\\');
            break;
        }
        // Backslashes before a quote are doubled and the quote escaped; others stay as they are.
        result.append(argument[i] == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        result += argument[i];
    }
    result += L'"';
    return result;
}

} // namespace

std::optional<ChildCommand> read_child_command(int argc, wchar_t** argv, int first) {
    Environment environment = own_environment();
    int i = first;
    for (; i < argc && std::wstring(argv[i]) != L"--"; ++i) {
        std::wstring item = argv[i];
        // A leading dash means removal even when the item contains an equals sign.
        if (item.size() > 1 && item[0] == L'-') {
            environment.erase(item.substr(1));
        } else if (std::size_t equals = item.find(L'='); equals != std::wstring::npos && equals > 0) {
            environment[item.substr(0, equals)] = item.substr(equals + 1);
        }
    }
    // True both when "--" is absent and when nothing follows it.
    if (i + 1 >= argc) return std::nullopt;

    ChildCommand command;
    command.program = argv[i + 1];
    for (int k = i + 1; k < argc; ++k) {
        if (!command.command_line.empty()) command.command_line += L' ';
        command.command_line += quoted(argv[k]);
    }
    for (const auto& [name, value] : environment) {
        command.environment += name;
        command.environment += L'=';
        command.environment += value;
        command.environment += L'\0';
    }
    command.environment += L'\0';
    return command;
}
