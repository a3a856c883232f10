// The program's entry point on Windows: arguments as the C run time splits them, the real machine.
#include <string>
#include <vector>

#include "main/run.hpp"
#include "platform/real_platform.hpp"
#include "text/utf.hpp"

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        std::u16string_view units(reinterpret_cast<const char16_t*>(argv[i]), std::char_traits<wchar_t>::length(argv[i]));
        arguments.push_back(utf16_to_utf8_lossy(units));
    }
    RealPlatform machine;
    run_program(machine.platform(), arguments);
    return 0;
}
