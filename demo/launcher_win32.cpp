// Test launcher: starts a program with a chosen environment and waits for it. Wine sets
// APPDATA and ProgramData itself for a program started from Linux, so the end-to-end tests
// go through this to give the checker the values a fixture needs.
//
//   launcher.exe [NAME=VALUE | -NAME]... -- program.exe [argument]...
//
// NAME=VALUE sets a variable (an empty VALUE sets it empty), -NAME removes it. The exit
// status is the program's.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cwchar>
#include <map>
#include <string>

namespace {

struct NoCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const { return _wcsicmp(a.c_str(), b.c_str()) < 0; }
};

// Quotes `argument` so that the C run time of the child splits it back unchanged.
std::wstring quoted(const std::wstring& argument) {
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
        if (argument[i] == L'"') {
            result.append(backslashes * 2 + 1, L'\\');
        } else {
            result.append(backslashes, L'\\');
        }
        result += argument[i];
    }
    result += L'"';
    return result;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::map<std::wstring, std::wstring, NoCase> environment;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
            std::wstring text = entry;
            std::size_t equals = text.find(L'=', 1);
            if (equals == std::wstring::npos) continue;
            environment[text.substr(0, equals)] = text.substr(equals + 1);
        }
        FreeEnvironmentStringsW(block);
    }

    int i = 1;
    for (; i < argc && std::wstring(argv[i]) != L"--"; ++i) {
        std::wstring item = argv[i];
        if (item.size() > 1 && item[0] == L'-') {
            environment.erase(item.substr(1));
        } else if (std::size_t equals = item.find(L'='); equals != std::wstring::npos && equals > 0) {
            environment[item.substr(0, equals)] = item.substr(equals + 1);
        }
    }
    if (i + 1 >= argc) return 120;

    std::wstring command_line;
    for (int k = i + 1; k < argc; ++k) {
        if (!command_line.empty()) command_line += L' ';
        command_line += quoted(argv[k]);
    }
    std::wstring block;
    for (const auto& [name, value] : environment) {
        block += name;
        block += L'=';
        block += value;
        block += L'\0';
    }
    block += L'\0';

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[i + 1], command_line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                        block.data(), nullptr, &startup, &process)) {
        return 121;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
