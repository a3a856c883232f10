// Test probe: reads the console's output code page, output mode and window title, runs a program
// in the same console with a chosen environment, and reads them again once it has ended. It
// starts from a code page, mode and title of its own, none of them what the checker sets, so that
// a program that leaves any of them changed shows in the lines it writes to the file REPORT
// (not to the console, whose screen the program may clear):
//
//   BEFORE <code page> <mode in hex> [<title>]
//   DURING <code page> <mode in hex> [<title>]     (with --ctrl-c: when Ctrl+C was sent)
//   AFTER <code page> <mode in hex> [<title>]
//   STATUS <the program's exit status>
//
//   console_probe.exe REPORT [--ctrl-c WHEN] [NAME=VALUE | -NAME]... -- program.exe [argument]...
//
// With --ctrl-c, once the file WHEN exists (the test makes it when the screen shows what it waits
// for), a Ctrl+C goes to every process of the console; the probe itself lets it pass.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "child_command.hpp"

namespace {

constexpr UINT PROBE_CODE_PAGE = 437;
constexpr wchar_t PROBE_TITLE[] = L"Console Probe Start";

struct ConsoleState {
    UINT code_page = 0;
    DWORD mode = 0;
    std::wstring title;
};

ConsoleState read_state() {
    ConsoleState state;
    state.code_page = GetConsoleOutputCP();
    GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &state.mode);
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetConsoleTitleW(buffer.data(), static_cast<DWORD>(buffer.size()));
    state.title.assign(buffer.data(), length < buffer.size() ? length : 0);
    return state;
}

HANDLE report = INVALID_HANDLE_VALUE;

void report_line(const std::string& line) {
    DWORD written = 0;
    WriteFile(report, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// One line of the report (only ASCII titles are expected).
void say(const char* what, const ConsoleState& state) {
    std::string title;
    for (wchar_t c : state.title) title += c < 0x80 ? static_cast<char>(c) : '?';
    char line[64];
    std::snprintf(line, sizeof line, "%s %u 0x%08lX [", what, state.code_page, static_cast<unsigned long>(state.mode));
    report_line(line + title + "]\n");
}

// The probe outlives the Ctrl+C it sends.
BOOL WINAPI let_it_pass(DWORD event) { return event == CTRL_C_EVENT ? TRUE : FALSE; }

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 120;
    report =
        CreateFileW(argv[1], GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (report == INVALID_HANDLE_VALUE) return 123;
    int i = 2;
    std::wstring ctrl_c_when;
    if (i + 1 < argc && std::wstring(argv[i]) == L"--ctrl-c") {
        ctrl_c_when = argv[i + 1];
        i += 2;
    }
    std::optional<ChildCommand> command = read_child_command(argc, argv, i);
    if (!command) return 120;

    // A state of the probe's own: another code page, no virtual-terminal processing, a title.
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(out, &mode)) return 122; // not a console: nothing to probe
    SetConsoleOutputCP(PROBE_CODE_PAGE);
    SetConsoleMode(out, mode & ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_PROCESSING));
    SetConsoleTitleW(PROBE_TITLE);
    const ConsoleState before = read_state();
    say("BEFORE", before);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(command->program.c_str(), command->command_line.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT, command->environment.data(), nullptr, &startup, &process)) {
        return 121;
    }
    if (!ctrl_c_when.empty()) {
        SetConsoleCtrlHandler(let_it_pass, TRUE);
        // Given up after 30 s.
        for (int waited = 0; waited < 3000 && GetFileAttributesW(ctrl_c_when.c_str()) == INVALID_FILE_ATTRIBUTES;
             ++waited) {
            Sleep(10);
        }
        say("DURING", read_state());
        GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    say("AFTER", read_state());
    report_line("STATUS " + std::to_string(status) + "\n");
    CloseHandle(report);
    return 0;
}
