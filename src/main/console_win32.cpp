// Console set-up on Windows: UTF-8 output, virtual-terminal processing, the window title.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "main/console.hpp"

void setup_console() {
    SetConsoleOutputCP(65001);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(out, &mode)) {
        SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
    SetConsoleTitleW(L"Duskmere Game Checker");
}
