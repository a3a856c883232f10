// The program's entry point on Windows: the console set up, arguments as the C run time splits
// them, the real machine.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>
#include <vector>

#include "main/run.hpp"
#include "platform/output.hpp"
#include "platform/real_platform.hpp"
#include "text/utf.hpp"

namespace {

// Switches the console to UTF-8 output with virtual-terminal processing and sets the window
// title; a failure changes nothing and is not reported.
void setup_console() {
    SetConsoleOutputCP(65001);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) {
        SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
    SetConsoleTitleW(L"Duskmere Game Checker");
}

// Writes all of `bytes` to standard error with WriteFile, as standard output is written.
bool write_stderr(std::string_view bytes) {
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err == nullptr || err == INVALID_HANDLE_VALUE) return false;
    while (!bytes.empty()) {
        DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD done = 0;
        if (!WriteFile(err, bytes.data(), chunk, &done, nullptr) || done == 0) return false;
        bytes.remove_prefix(done);
    }
    return true;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        std::u16string_view units(reinterpret_cast<const char16_t*>(argv[i]),
                                  std::char_traits<wchar_t>::length(argv[i]));
        arguments.push_back(utf16_to_utf8_lossy(units));
    }
    RealPlatform machine;
    BufferedOutput errors{write_stderr};
    setup_console();
    return run_program(machine.platform(), errors, arguments);
}
