// Quoting one argument of a Windows command line, for the test launcher and the console probe.
#pragma once

#include <cstddef>
#include <string>

// `argument` quoted so that the C run time of the child splits it back unchanged.
inline std::wstring quoted(const std::wstring& argument) {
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
