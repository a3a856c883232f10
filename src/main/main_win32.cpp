// The program's entry point on Windows: the console set up and, when the program ends, put back
// as it was, its alternate screen left also on Ctrl+C; arguments as the C run time splits them;
// the real machine.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main/run.hpp"
#include "platform/real_platform.hpp"
#include "screens/style.hpp"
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

// The screens' output, which notes whether the interactive loop has the console in its
// alternate screen: it has from the piece that enters it until the piece that leaves it. That
// flag is what the console control handler goes by, and only what passed through here sets it:
// an output above this one that drops escapes (for a console that takes none) keeps the loop's
// piece from coming here, so the flag stays down; one below it drops the leaving piece written
// here as well. The lock keeps the handler's write from falling inside a piece of the screens,
// and their buffer from being used by two threads at once.
class ScreenOutput : public Output {
public:
    explicit ScreenOutput(Output& out) : out_(out) {}
    [[nodiscard]] bool write(std::string_view bytes) override {
        AcquireSRWLockExclusive(&lock_);
        // Once the handler has left the alternate screen the process is ending: nothing more.
        const bool written = !ending_ && out_.write(bytes);
        if (written && bytes == ENTER_ALTERNATE_SCREEN) in_alternate_screen_ = true;
        if (written && bytes == LEAVE_ALTERNATE_SCREEN) in_alternate_screen_ = false;
        ReleaseSRWLockExclusive(&lock_);
        return written;
    }
    bool flush() override {
        AcquireSRWLockExclusive(&lock_);
        const bool flushed = !ending_ && out_.flush();
        ReleaseSRWLockExclusive(&lock_);
        return flushed;
    }
    // For the console control handler: what the screens wrote goes out, then, when the loop is
    // in the alternate screen, the piece that leaves it; from then on nothing is written.
    void leave_for_good() {
        AcquireSRWLockExclusive(&lock_);
        if (!ending_) {
            (void)out_.flush();
            if (in_alternate_screen_ && out_.write(LEAVE_ALTERNATE_SCREEN)) in_alternate_screen_ = false;
            (void)out_.flush();
            ending_ = true;
        }
        ReleaseSRWLockExclusive(&lock_);
    }

private:
    Output& out_;
    SRWLOCK lock_ = SRWLOCK_INIT;
    bool in_alternate_screen_ = false;
    bool ending_ = false;
};

// The screens' output while run_program runs, for the handler; set and cleared under the lock.
SRWLOCK screen_lock = SRWLOCK_INIT;
ScreenOutput* screen_output = nullptr;

void set_screen_output(ScreenOutput* output) {
    AcquireSRWLockExclusive(&screen_lock);
    screen_output = output;
    ReleaseSRWLockExclusive(&screen_lock);
}

// Ctrl+C, Ctrl+Break, the window's close, the end of the session: the alternate screen is left
// while the console still takes escapes, the console is put back, and the system's own handling
// goes on, which ends the program as it would have without this.
BOOL WINAPI put_back_on_console_event(DWORD) {
    AcquireSRWLockExclusive(&screen_lock);
    if (screen_output != nullptr) screen_output->leave_for_good();
    ReleaseSRWLockExclusive(&screen_lock);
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
    ConsoleKind kind = ConsoleKind::None;
    if (as_found.has_mode) {
        // The legacy console and Windows before 10 version 1511 refuse the flag: their player
        // would see every escape as text, so the run then writes none.
        const bool escapes = SetConsoleMode(as_found.output, as_found.mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
                             (as_found.mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
        kind = escapes ? ConsoleKind::Escapes : ConsoleKind::NoEscapes;
    }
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
        const Platform& real = machine.platform();
        ScreenOutput screens(real.output);
        set_screen_output(&screens);
        const Platform watched{real.files, real.registry, real.environment, real.input, screens, real.console};
        status = run_program(watched, machine.errors(), arguments);
        set_screen_output(nullptr);
    }
    // Every mode ends here, and by now all that was written has gone out through the console
    // as it was set up.
    put_back_console();
    return status;
}
