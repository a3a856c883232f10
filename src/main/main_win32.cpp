// The program's entry point on Windows: the console set up, arguments as the C run time splits
// them, the real machine.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>
#include <vector>

#include "main/run.hpp"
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
    setup_console();
    run_program(machine.platform(), arguments);
    return 0;
}
