// Tests of the buffered writer over a recording sink: whole pieces, pieces larger than the
// buffer, sticky failure, flushing.
#include "platform/output.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Records every block it is handed, in order; call `fail_at` (counting from 1) and every
// later one fail. A failed call is recorded too.
struct RecordingSink {
    explicit RecordingSink(std::size_t fail_at_call = 0) : fail_at(fail_at_call) {}
    bool write(std::string_view bytes) {
        calls.emplace_back(bytes);
        return fail_at == 0 || calls.size() < fail_at;
    }
    std::size_t fail_at;
    std::vector<std::string> calls;
};

BufferedOutput output_over(RecordingSink& sink, std::size_t capacity) {
    return BufferedOutput([&sink](std::string_view bytes) { return sink.write(bytes); }, capacity);
}

TEST(BufferedOutput, PiecesFailuresAndFlushes) {
    struct Case {
        const char* what;
        std::size_t capacity;
        std::vector<std::string> pieces;
        std::size_t sink_fails_at; // the sink's failing call (from 1); 0 for none
        // What the sink is handed: each call's bytes, made only of whole pieces.
        std::vector<std::string> calls;
        std::size_t calls_before_flush; // how many of them the writes make, before the flush
        std::size_t first_failed_write; // the first write (from 1) that returns false; 0 for none
        bool flush_ok;
    };
    const Case cases[] = {
        // Gathering whole pieces
        {"nothing written, nothing handed on", 8, {}, 0, {}, 0, 0, true},
        {"small pieces handed on together at the flush", 8, {"ab", "cd", "e"}, 0, {"abcde"}, 0, 0, true},
        {"pieces filling the buffer exactly", 8, {"abcd", "efgh"}, 0, {"abcdefgh"}, 0, 0, true},
        {"a piece that would overflow pushes out the ones before it",
         8,
         {"abc", "defg", "hi"},
         0,
         {"abcdefg", "hi"},
         1,
         0,
         true},
        {"no piece is cut at the buffer's edge", 4, {"abc", "de", "fgh", "i"}, 0, {"abc", "de", "fghi"}, 2, 0, true},
        {"a UTF-8 character and an escape stay whole",
         6,
         {"ab", "\xE2\x98\xBE", "\x1b[0m"},
         0,
         {"ab\xE2\x98\xBE", "\x1b[0m"},
         1,
         0,
         true},
        {"empty pieces hand on nothing", 8, {"", "a", ""}, 0, {"a"}, 0, 0, true},
        // Pieces as large as the buffer or larger go straight through
        {"a piece as large as the buffer", 4, {"abcd"}, 0, {"abcd"}, 1, 0, true},
        {"a piece larger than the buffer", 4, {"0123456789"}, 0, {"0123456789"}, 1, 0, true},
        {"a large piece after small ones: those first, then it alone",
         8,
         {"ab", "0123456789", "cd"},
         0,
         {"ab", "0123456789", "cd"},
         2,
         0,
         true},
        {"two large pieces, each alone", 4, {"01234", "56789"}, 0, {"01234", "56789"}, 2, 0, true},
        // Failures stick
        {"the sink fails when the buffer is pushed out", 8, {"abc", "defgh", "ij", "k"}, 1, {"abcdefgh"}, 1, 3, false},
        {"the sink fails on a large piece", 4, {"0123456789", "a", "bcdefgh"}, 1, {"0123456789"}, 1, 1, false},
        {"the sink fails on the piece after the buffer went out",
         4,
         {"ab", "0123456789", "c"},
         2,
         {"ab", "0123456789"},
         2,
         2,
         false},
        {"the sink fails at the flush", 8, {"ab", "cd"}, 1, {"abcd"}, 0, 0, false},
        {"the sink fails at its second call", 4, {"ab", "cd", "ef", "gh"}, 2, {"abcd", "efgh"}, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSink sink(c.sink_fails_at);
        BufferedOutput output = output_over(sink, c.capacity);
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            SCOPED_TRACE("write " + std::to_string(i + 1));
            bool expected = c.first_failed_write == 0 || i + 1 < c.first_failed_write;
            EXPECT_EQ(output.write(c.pieces[i]), expected);
        }
        EXPECT_EQ(sink.calls.size(), c.calls_before_flush);
        EXPECT_EQ(output.flush(), c.flush_ok);
        EXPECT_EQ(sink.calls, c.calls);

        // After a failure every write and flush fails at once, without touching the sink;
        // otherwise the writer goes on as before.
        std::size_t calls = sink.calls.size();
        EXPECT_EQ(output.write("z"), c.flush_ok);
        EXPECT_EQ(output.write(std::string(2 * c.capacity, 'Z')), c.flush_ok);
        EXPECT_EQ(output.flush(), c.flush_ok);
        EXPECT_EQ(output.flush(), c.flush_ok);
        if (c.flush_ok) {
            EXPECT_EQ(sink.calls.size(), calls + 2);
        } else {
            EXPECT_EQ(sink.calls.size(), calls);
        }
    }
}

TEST(BufferedOutput, FlushesWhenDestroyed) {
    struct Case {
        const char* what;
        std::size_t sink_fails_at;
        bool flush_first;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"what is held goes out at the end", 0, false, {"abcd"}},
        {"nothing held, nothing written at the end", 0, true, {"abcd"}},
        {"after a failure nothing is written at the end", 1, true, {"abcd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSink sink(c.sink_fails_at);
        {
            BufferedOutput output = output_over(sink, 8);
            EXPECT_TRUE(output.write("ab"));
            EXPECT_TRUE(output.write("cd"));
            EXPECT_TRUE(sink.calls.empty()) << "small pieces wait in the buffer";
            if (c.flush_first) output.flush();
            if (c.sink_fails_at != 0) {
                EXPECT_FALSE(output.write("ef"));
            }
        }
        EXPECT_EQ(sink.calls, c.calls);
    }
}

} // namespace
