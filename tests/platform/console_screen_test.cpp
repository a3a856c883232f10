// What the console is from what it answered, and its alternate screen, entered by escapes or by a
// second screen buffer and left on every way out.
#include "platform/console_screen.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "support/escapes.hpp"
#include "support/screen_buffers.hpp"

namespace {

TEST(KindOfConsole, FromWhatGetConsoleModeAndSetConsoleModeAnswered) {
    struct Case {
        std::optional<std::uint32_t> mode; // none: GetConsoleMode failed
        bool switched_on;                  // what SetConsoleMode answered
        ConsoleKind expected;
    };
    const Case cases[] = {
        // A file, a pipe, NUL: no mode, whatever else was answered.
        {std::nullopt, false, ConsoleKind::NotAConsole},
        {std::nullopt, true, ConsoleKind::NotAConsole},
        // A console that took virtual-terminal processing.
        {0x3, true, ConsoleKind::Escapes},
        {0x0, true, ConsoleKind::Escapes},
        // One that refused it (the legacy console), unless it had it on already.
        {0x3, false, ConsoleKind::NoEscapes},
        {0x0, false, ConsoleKind::NoEscapes},
        {0x1b, false, ConsoleKind::NoEscapes},
        {0x7, false, ConsoleKind::Escapes},
        {0x4, false, ConsoleKind::Escapes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mode ? std::to_string(*c.mode) : "no mode") << " " << c.switched_on);
        EXPECT_EQ(kind_of_console(c.mode, c.switched_on), c.expected);
    }
}

// A run's calls on the console: "E" enters the alternate screen, "L" leaves it, "C" clears,
// "!" is the console event (Ctrl+C, Ctrl+Break, the window's close, which all end the run the
// same way), any other letter is a piece of that text written by the screens.
void play(ConsoleScreen& screen, std::string_view script) {
    for (char step : script) {
        switch (step) {
        case 'E': (void)screen.enter_alternate_screen(); break;
        case 'L': (void)screen.leave_alternate_screen(); break;
        case 'C': (void)screen.clear(); break;
        case '!': screen.end_on_console_event(); break;
        default: (void)screen.output().write(std::string(1, step)); break;
        }
    }
}

TEST(ConsoleScreen, AlternateScreenLeftOnEveryWayOut) {
    struct Case {
        const char* what;
        const char* script;
        const char* escapes;    // a console that takes escapes
        const char* no_console; // a file or a pipe: the bytes as a console gets them, no reset
        const char* no_escapes; // a console that refuses escapes: its buffers' calls
    };
    const Case cases[] = {
        {"q or the end of input", "EsLx", T_ALT_SCREEN_ON "s" T_ALT_SCREEN_OFF "x",
         T_ALT_SCREEN_ON "s" T_ALT_SCREEN_OFF "x", "<new buffer>s<first buffer>x"},
        {"Ctrl+C in the loop", "Es!xEL", T_ALT_SCREEN_ON "s" T_RESET T_ALT_SCREEN_OFF,
         T_ALT_SCREEN_ON "s" T_ALT_SCREEN_OFF, "<new buffer>s<first buffer>"},
        {"Ctrl+C, then the window's close", "Es!!", T_ALT_SCREEN_ON "s" T_RESET T_ALT_SCREEN_OFF,
         T_ALT_SCREEN_ON "s" T_ALT_SCREEN_OFF, "<new buffer>s<first buffer>"},
        {"Ctrl+C after the loop", "EsLx!y", T_ALT_SCREEN_ON "s" T_ALT_SCREEN_OFF "x" T_RESET,
         T_ALT_SCREEN_ON "s" T_ALT_SCREEN_OFF "x", "<new buffer>s<first buffer>x"},
        {"Ctrl+C with no loop (a list printed once)", "ab!c", "ab" T_RESET, "ab", "ab"},
        {"entered twice, left once", "EEsLL", T_ALT_SCREEN_ON "s" T_ALT_SCREEN_OFF,
         T_ALT_SCREEN_ON "s" T_ALT_SCREEN_OFF, "<new buffer>s<first buffer>"},
        // Only the second buffer is blanked whole; without it, the window's rows alone.
        {"clears", "CECsLC", nullptr, nullptr, "<clear window><new buffer><clear buffer>s<first buffer><clear window>"},
    };
    struct Kind {
        ConsoleKind kind;
        const char* Case::* expected;
    };
    const Kind kinds[] = {{ConsoleKind::Escapes, &Case::escapes},
                          {ConsoleKind::NotAConsole, &Case::no_console},
                          {ConsoleKind::NoEscapes, &Case::no_escapes}};
    for (const Case& c : cases) {
        for (const Kind& k : kinds) {
            if (c.*k.expected == nullptr) continue;
            SCOPED_TRACE(testing::Message() << c.what << ", kind " << static_cast<int>(k.kind));
            TranscriptOutput out;
            FakeScreenBuffers buffers(out);
            ConsoleScreen screen(k.kind, out, buffers);
            play(screen, c.script);
            EXPECT_EQ(out.text, c.*k.expected);
            EXPECT_FALSE(buffers.in_new_buffer);
        }
    }
}

TEST(ConsoleScreen, NothingAfterTheConsoleEvent) {
    for (ConsoleKind kind : {ConsoleKind::Escapes, ConsoleKind::NoEscapes, ConsoleKind::NotAConsole}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TranscriptOutput out;
        FakeScreenBuffers buffers(out);
        ConsoleScreen screen(kind, out, buffers);
        screen.end_on_console_event();
        const std::string ended = out.text;
        EXPECT_FALSE(screen.output().write("x"));
        EXPECT_FALSE(screen.output().flush());
        EXPECT_FALSE(screen.enter_alternate_screen());
        EXPECT_FALSE(screen.clear());
        EXPECT_EQ(out.text, ended);
        EXPECT_FALSE(buffers.in_new_buffer);
    }
}

TEST(ConsoleScreen, ConsoleThatRefusesASecondBuffer) {
    TranscriptOutput out;
    FakeScreenBuffers buffers(out, true);
    ConsoleScreen screen(ConsoleKind::NoEscapes, out, buffers);
    EXPECT_FALSE(screen.enter_alternate_screen());
    play(screen, "Cs!");
    // The player's scroll-back is not blanked, and there is no buffer to go back from.
    EXPECT_EQ(out.text, "<new buffer><clear window>s");
}

} // namespace
