// Tests of the line splitter over standard input's bytes, fed by a scripted byte source.
#include "platform/line_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// One answer of the byte source: bytes (handed out at most a buffer's worth per read), the
// end of input, or a failed read.
struct Block {
    std::ptrdiff_t result;
    std::string bytes;
};
Block bytes(std::string text) { return {1, std::move(text)}; }
const Block END{0, {}};
const Block FAILURE{-1, {}};

// Answers reads from its blocks in order; a read after the end or a failure is a fault.
class ScriptedBytes {
public:
    explicit ScriptedBytes(std::vector<Block> blocks) : blocks_(std::move(blocks)) {}

    std::ptrdiff_t read(char* buffer, std::size_t capacity) {
        ++reads;
        if (stopped) {
            // Answered with a line feed, so that a reader that keeps reading stops at the
            // test's cap on lines instead of spinning.
            ADD_FAILURE() << "read again after the end of input or a failed read";
            buffer[0] = '\n';
            return 1;
        }
        if (next_ >= blocks_.size()) {
            ADD_FAILURE() << "read past the end of the script";
            return 0;
        }
        const Block& block = blocks_[next_];
        if (block.result <= 0) {
            ++next_;
            stopped = true;
            return block.result;
        }
        std::size_t count = std::min(capacity, block.bytes.size() - offset_);
        std::copy_n(block.bytes.data() + offset_, count, buffer);
        offset_ += count;
        if (offset_ == block.bytes.size()) {
            ++next_;
            offset_ = 0;
        }
        return static_cast<std::ptrdiff_t>(count);
    }

    int reads = 0;
    bool stopped = false;

private:
    std::vector<Block> blocks_;
    std::size_t next_ = 0;
    std::size_t offset_ = 0;
};

TEST(LineReader, SplitsBytesIntoLines) {
    struct Case {
        const char* what;
        std::vector<Block> blocks;
        std::vector<std::string> lines;
    };
    const std::string long_line = std::string(10000, 'x') + "\n";
    const Case cases[] = {
        // Line ends
        {"one line with its line feed", {bytes("abc\n"), END}, {"abc\n"}},
        {"last line without a line feed", {bytes("a\nbc"), END}, {"a\n", "bc"}},
        {"CRLF kept as given", {bytes("1\r\n2\r\n"), END}, {"1\r\n", "2\r\n"}},
        {"a carriage return alone ends no line", {bytes("a\rb\r"), END}, {"a\rb\r"}},
        {"empty lines", {bytes("\n\n\r\nx\n\n"), END}, {"\n", "\n", "\r\n", "x\n", "\n"}},
        // Bytes are not interpreted
        {"NUL, invalid UTF-8 and Ctrl+Z pass through", {bytes("\0\xff\x1a\n\x1a"s), END}, {"\0\xff\x1a\n"s, "\x1a"}},
        // How the bytes arrive
        {"several lines in one read", {bytes("a\nb\nc\n"), END}, {"a\n", "b\n", "c\n"}},
        {"a line split across reads", {bytes("ab"), bytes("c"), bytes("d\ne"), bytes("f\n"), END}, {"abcd\n", "ef\n"}},
        {"a line feed alone in a read", {bytes("ab"), bytes("\n"), bytes("\n"), END}, {"ab\n", "\n"}},
        {"CR and LF in separate reads", {bytes("a\r"), bytes("\nb"), END}, {"a\r\n", "b"}},
        {"a line longer than a read", {bytes(long_line + "tail"), END}, {long_line, "tail"}},
        // End of input and failures
        {"empty input", {END}, {}},
        {"input ending in a line feed has no empty last line", {bytes("a\n"), END}, {"a\n"}},
        {"failure at the first read", {FAILURE}, {}},
        {"failure after part of a line gives that part", {bytes("a\nb"), FAILURE}, {"a\n", "b"}},
        {"nothing is read after the end", {bytes("a\n"), END, bytes("never\n")}, {"a\n"}},
        {"nothing is read after a failure", {bytes("a"), FAILURE, bytes("never\n")}, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedBytes source(c.blocks);
        LineReader reader([&](char* buffer, std::size_t capacity) { return source.read(buffer, capacity); });
        std::vector<std::string> lines;
        while (auto line = reader.read_line()) {
            lines.push_back(*line);
            ASSERT_LT(lines.size(), 100u);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(source.stopped) << "the reader stops only at the end of input or a failure";
        int reads = source.reads;
        EXPECT_EQ(reader.read_line(), std::nullopt) << "the end stays the end";
        EXPECT_EQ(source.reads, reads);
    }
}

// A program answering a terminal must not wait for more input once it holds a whole line.
TEST(LineReader, HandsOutHeldLinesWithoutReading) {
    ScriptedBytes source({bytes("a\nb\n"), bytes("c"), bytes("d\n"), END});
    LineReader reader([&](char* buffer, std::size_t capacity) { return source.read(buffer, capacity); });
    struct Step {
        std::optional<std::string> line;
        int reads_so_far;
    };
    const Step steps[] = {{"a\n", 1}, {"b\n", 1}, {"cd\n", 3}, {std::nullopt, 4}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.reads_so_far);
        EXPECT_EQ(reader.read_line(), step.line);
        EXPECT_EQ(source.reads, step.reads_so_far);
    }
}

} // namespace
