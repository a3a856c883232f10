// The program's entry point off Windows, for trying it on a Linux terminal.
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "main/run.hpp"
#include "platform/real_platform.hpp"

int main(int argc, char** argv) {
    // A closed pipe is a failed write, not the end of the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments(argv, argv + argc);
    RealPlatform machine([] { return isatty(1) != 0 ? ConsoleKind::Escapes : ConsoleKind::NotAConsole; });
    return run_program(machine.platform(), machine.errors(), arguments);
}
