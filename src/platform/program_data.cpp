// The ProgramData folder, from the environment.
#include "platform/program_data.hpp"

std::string program_data_dir(const Platform& machine) {
    if (auto value = machine.environment.get("ProgramData")) return *value;
    return "C:\\ProgramData";
}
