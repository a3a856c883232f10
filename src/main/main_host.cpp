// The program's entry point off Windows, for trying it on a Linux terminal.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include "main/run.hpp"
#include "platform/output.hpp"
#include "platform/real_platform.hpp"

namespace {

bool write_stderr(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t done = write(2, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // A closed pipe is a failed write, not the end of the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments(argv, argv + argc);
    RealPlatform machine;
    BufferedOutput errors{write_stderr};
    return run_program(machine.platform(), errors, arguments);
}
