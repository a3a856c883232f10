// Tests of the ProgramData folder as the environment gives it.
#include "platform/program_data.hpp"

#include <gtest/gtest.h>

#include "support/fake_machine.hpp"

namespace {

TEST(ProgramDataDir, TheVariableAsSetOrTheWindowsDefault) {
    FakeMachine machine{{"ProgramData", "D:\\ProgramData"}};
    EXPECT_EQ(program_data_dir(machine.platform), "D:\\ProgramData");
    machine.environment.values["ProgramData"] = "";
    EXPECT_EQ(program_data_dir(machine.platform), "");
    machine.environment.values.erase("ProgramData");
    EXPECT_EQ(program_data_dir(machine.platform), "C:\\ProgramData");
}

} // namespace
