// The ProgramData folder, under which the Epic Games and Riot launchers keep their records.
#pragma once

#include <string>

#include "platform/platform.hpp"

// The ProgramData folder: the variable "ProgramData" unchanged when set (even empty), else
// "C:\ProgramData".
std::string program_data_dir(const Platform& machine);
