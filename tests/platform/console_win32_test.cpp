// The console's second screen buffer against Wine's real console, which the platform is told
// refuses escapes.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/real_platform.hpp"

namespace {

ConsoleKind refuses_escapes() { return ConsoleKind::NoEscapes; }

// The first `count` characters of the top row of the screen buffer `buffer`.
std::wstring top_row(HANDLE buffer, DWORD count) {
    std::wstring text(count, L'\0');
    DWORD read = 0;
    if (!ReadConsoleOutputCharacterW(buffer, text.data(), count, COORD{0, 0}, &read)) return L"<unreadable>";
    text.resize(read);
    return text;
}

// Standard output as the console the test runs in, put back as it was afterwards. In no
// console (as under CTest) there is nothing to try: the end-to-end cases run this test in a
// real console in tmux (cases_console.py).
class RealConsole : public testing::Test {
protected:
    void SetUp() override {
        first_ = GetStdHandle(STD_OUTPUT_HANDLE);
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(first_, &info)) GTEST_SKIP() << "standard output is no console";
    }
    void TearDown() override { SetStdHandle(STD_OUTPUT_HANDLE, first_); }
    HANDLE first_ = nullptr;
};

// What Windows and Wine's console do alike: the loop's screens go to a buffer of their own, which
// the clear blanks; leaving it, by the loop or on a console event, makes standard output the
// first buffer again and closes the second. (In Wine's console run from a terminal, reading the
// first buffer's cells gave what had been written to the second, so what the first buffer keeps
// is told on the fake console only.)
TEST_F(RealConsole, LoopRunsInASecondBufferLeftForTheFirst) {
    for (bool by_console_event : {false, true}) {
        SCOPED_TRACE(by_console_event ? "Ctrl+C" : "q");
        const RealPlatform machine(refuses_escapes);
        const Platform& platform = machine.platform();
        ASSERT_TRUE(platform.console.enter_alternate_screen());
        const HANDLE own = GetStdHandle(STD_OUTPUT_HANDLE);
        EXPECT_NE(own, first_);
        CONSOLE_SCREEN_BUFFER_INFO info;
        EXPECT_TRUE(GetConsoleScreenBufferInfo(own, &info));
        ASSERT_TRUE(platform.output.write("screen"));
        ASSERT_TRUE(platform.output.flush());
        EXPECT_EQ(top_row(own, 6), L"screen");
        ASSERT_TRUE(platform.console.clear());
        EXPECT_EQ(top_row(own, 6), L"      ");
        if (by_console_event) {
            machine.end_on_console_event();
        } else {
            EXPECT_TRUE(platform.console.leave_alternate_screen());
        }
        EXPECT_EQ(GetStdHandle(STD_OUTPUT_HANDLE), first_);
        EXPECT_FALSE(GetConsoleScreenBufferInfo(own, &info)) << "the second buffer is closed";
    }
}

} // namespace
