// The program's entry point on Windows: the console set up and, when the program ends, put back
// as it was, its styles reset and its alternate screen left also on Ctrl+C; arguments as the C
// run time splits them; the real machine.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "main/run.hpp"
#include "platform/console_screen.hpp"
#include "platform/real_platform.hpp"
#include "text/utf.hpp"

namespace {

// The console as the program found it: what setup_console changes, read just before it changes
// it and put back when the program ends, so that the player's window shows what runs after the
// checker as it did before (its code page above all). Only what could be read is put back.
struct ConsoleAsFound {
    UINT output_code_page = 0; // 0 when it could not be read
    HANDLE output = nullptr;
    bool has_mode = false;
    DWORD mode = 0;
    bool has_title = false;
    std::wstring title;
};

// The system runs the console control handler on a thread of its own: the lock keeps it from
// putting the console back while it is being set up, and from doing it twice.
SRWLOCK console_lock = SRWLOCK_INIT;
ConsoleAsFound as_found;
bool console_changed = false;

// The window title, when it can be read (an empty title is a title).
bool read_title(std::wstring& title) {
    // A console title is shorter than 64 KiB.
    std::vector<wchar_t> buffer(32768);
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetConsoleTitleW(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 && GetLastError() != ERROR_SUCCESS) return false;
    title.assign(buffer.data(), std::min<std::size_t>(length, buffer.size() - 1));
    return true;
}

void put_back_console() {
    AcquireSRWLockExclusive(&console_lock);
    if (console_changed) {
        console_changed = false;
        if (as_found.has_title) SetConsoleTitleW(as_found.title.c_str());
        if (as_found.has_mode) SetConsoleMode(as_found.output, as_found.mode);
        if (as_found.output_code_page != 0) SetConsoleOutputCP(as_found.output_code_page);
    }
    ReleaseSRWLockExclusive(&console_lock);
}

// The machine while run_program runs, for the handler; set and cleared under the lock.
SRWLOCK machine_lock = SRWLOCK_INIT;
const RealPlatform* running_machine = nullptr;

void set_running_machine(const RealPlatform* machine) {
    AcquireSRWLockExclusive(&machine_lock);
    running_machine = machine;
    ReleaseSRWLockExclusive(&machine_lock);
}

// Ctrl+C, Ctrl+Break, the window's close, the end of the session: the styles are reset and the
// alternate screen is left while the console still takes escapes, the console is put back, and
// the system's own handling goes on, which ends the program as it would have without this.
BOOL WINAPI put_back_on_console_event(DWORD) {
    AcquireSRWLockExclusive(&machine_lock);
    if (running_machine != nullptr) running_machine->end_on_console_event();
    ReleaseSRWLockExclusive(&machine_lock);
    put_back_console();
    return FALSE;
}

// Switches the console to UTF-8 output with virtual-terminal processing and sets the window
// title, after noting how each was; a failure changes nothing and is not reported. Says what
// standard output turned out to be: a console that takes escapes, one that refused them, or
// no console at all.
ConsoleKind setup_console() {
    AcquireSRWLockExclusive(&console_lock);
    as_found.output_code_page = GetConsoleOutputCP();
    as_found.output = GetStdHandle(STD_OUTPUT_HANDLE);
    as_found.has_mode = GetConsoleMode(as_found.output, &as_found.mode) != 0;
    as_found.has_title = read_title(as_found.title);
    console_changed = true;
    SetConsoleCtrlHandler(put_back_on_console_event, TRUE);

    SetConsoleOutputCP(65001);
    const bool escapes_switched_on =
        as_found.has_mode && SetConsoleMode(as_found.output, as_found.mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
    const ConsoleKind kind = kind_of_console(
        as_found.has_mode ? std::optional<std::uint32_t>(as_found.mode) : std::nullopt, escapes_switched_on);
    SetConsoleTitleW(L"Duskmere Game Checker");
    ReleaseSRWLockExclusive(&console_lock);
    return kind;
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
    int status = 0;
    {
        // The platform sets the error mode first, then has the console set up.
        RealPlatform machine(setup_console);
        set_running_machine(&machine);
        status = run_program(machine.platform(), machine.errors(), arguments);
        set_running_machine(nullptr);
    }
    // Every mode ends here, and by now all that was written has gone out through the console
    // as it was set up.
    put_back_console();
    return status;
}
