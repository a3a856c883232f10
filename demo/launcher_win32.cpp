// Test launcher: starts a program with a chosen environment and waits for it. Wine sets
// APPDATA and ProgramData itself for a program started from Linux, so the end-to-end tests
// go through this to give the checker the values a fixture needs.
//
//   launcher.exe [--report FILE] [NAME=VALUE | -NAME]... -- program.exe [argument]...
//
// NAME=VALUE sets a variable (an empty VALUE sets it empty), -NAME removes it. The exit
// status is the program's, or the launcher's own when it did not start the program: 120 for
// a command line without a program, 121 when CreateProcessW failed (the error is written to
// standard error), 122 when the report could not be written.
//
// With --report, FILE says whether the program was started, written before the launcher
// waits for it: "started", or "not started: " and why. A caller that finds no FILE knows that
// the launcher itself never ran (Wine ended first), so that no failure to start a program
// passes for a failure of the program.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>

#include "child_command.hpp"

namespace {

constexpr int usage_status = 120;
constexpr int not_started_status = 121;
constexpr int no_report_status = 122;

// The report file, when one was asked for: created before anything is started, written once.
class Report {
public:
    explicit Report(const std::wstring& path) {
        if (!path.empty()) {
            file_ = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file_ == INVALID_HANDLE_VALUE) open_error_ = GetLastError();
        }
    }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    ~Report() {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    }
    // The error of a report asked for and not created, or 0.
    DWORD open_error() const { return open_error_; }
    void tell(const std::string& text) {
        if (file_ == INVALID_HANDLE_VALUE) return;
        std::string line = text + "\n";
        DWORD written = 0;
        WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    DWORD open_error_ = 0;
};

void write_error(const std::wstring& text) {
    int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    int i = 1;
    std::wstring report_path;
    if (i + 1 < argc && std::wstring(argv[i]) == L"--report") {
        report_path = argv[i + 1];
        i += 2;
    }
    Report report(report_path);
    if (report.open_error() != 0) {
        write_error(L"launcher: cannot write the report " + report_path + L": error " +
                    std::to_wstring(report.open_error()) + L"\n");
        return no_report_status;
    }

    std::optional<ChildCommand> command = read_child_command(argc, argv, i);
    if (!command) {
        report.tell("not started: no program named after --");
        return usage_status;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(command->program.c_str(), command->command_line.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT, command->environment.data(), nullptr, &startup, &process)) {
        DWORD error = GetLastError();
        write_error(L"launcher: could not start " + command->program + L": CreateProcessW failed with error " +
                    std::to_wstring(error) + L"\n");
        report.tell("not started: CreateProcessW failed with error " + std::to_string(error));
        return not_started_status;
    }
    report.tell("started");
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
