// The style escapes, the verdict labels and colours, the banner that begins every screen, and
// the outputs that drop colour or every escape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"
#include "rules/features.hpp"

inline constexpr std::string_view LILAC = "\x1b[38;2;201;182;255m";
inline constexpr std::string_view BOLD = "\x1b[1m";
inline constexpr std::string_view GREY = "\x1b[90m";
inline constexpr std::string_view YELLOW = "\x1b[93m";
inline constexpr std::string_view RED = "\x1b[91m";
inline constexpr std::string_view GREEN = "\x1b[92m";
inline constexpr std::string_view RESET = "\x1b[0m";
// Erases the visible screen and puts the cursor at the top left; the scroll-back stays.
inline constexpr std::string_view CLEAR_SCREEN = "\x1b[2J\x1b[H";

// The label of `verdict`: a coloured tag such as "[OK]", or an emoji when `emoji` is set.
std::string verdict_label(Verdict verdict, bool emoji);

// The colour escape the report gives the name of a feature that is on.
std::string_view verdict_colour(Verdict verdict);

// One line of a screen: the two-space indent, `style`, `text`, the reset and the line feed.
std::string styled_line(std::string_view style, std::string_view text);

// The columns a screen line may take in a window of size `window`: one fewer than the window's
// columns, since on some consoles a line that fills the last column wraps before its line feed
// and so takes two rows; no limit (SIZE_MAX) without a window, on a pipe or a file.
std::size_t line_width(const std::optional<WindowSize>& window);

// `items` joined by `separator` as lines of a screen `width` columns wide, broken only between
// items (`wrap_items`): the first line begins with `first_indent`, each later one with
// `indent`; then each has `style`, its part, RESET when `style` is not empty, and a line feed.
std::vector<std::string> wrapped_lines(std::string_view first_indent, std::string_view indent, std::string_view style,
                                       std::span<const std::string> items, std::string_view separator,
                                       std::size_t width);

// `text` as lines of a screen `width` columns wide, broken between its words, each line with
// `indent` and `style` (see `wrapped_lines`); `text` itself on one line when it fits.
std::vector<std::string> wrapped_text(std::string_view indent, std::string_view style, std::string_view text,
                                      std::size_t width);

// Writes each of `lines` as one write; false at the first failed write.
[[nodiscard]] bool write_lines(Output& out, std::span<const std::string> lines);

// The number of banner lines.
inline constexpr std::size_t BANNER_LINES = 3;

// Writes the three banner lines; false at the first failed write.
[[nodiscard]] bool print_banner(Output& out);

// `text` without its colour and bold escapes (ESC, "[", digits and semicolons, "m"); every other
// byte, the screen clear included, stays.
std::string without_colour(std::string_view text);

// An output for a player who asked for no colour: each piece goes to `out` as one write, without
// its colour and bold escapes (`without_colour`); a piece left empty is not written. Every escape
// the screens write is the program's own, since the names from the machine and the typed text
// they show are mended first, so no other escape is touched.
class ColourlessOutput : public Output {
public:
    explicit ColourlessOutput(Output& out) : out_(out) {}
    [[nodiscard]] bool write(std::string_view bytes) override;
    bool flush() override { return out_.flush(); }

private:
    Output& out_;
};

// An output for a console that shows escapes as text: each piece goes to `out` as one write
// without any control sequence (ESC, "[", parameter and intermediate bytes, one final byte), so
// that colour, bold, cursor and alternate-screen sequences all go; a piece left empty is not
// written. The erase of the whole screen (ESC "[2J") is done instead by `console`'s own clear,
// after what came before it has been written out and flushed. As for `ColourlessOutput`, every
// escape the screens write is the program's own.
class EscapelessOutput : public Output {
public:
    EscapelessOutput(Output& out, Console& console) : out_(out), console_(console) {}
    [[nodiscard]] bool write(std::string_view bytes) override;
    bool flush() override { return out_.flush(); }

private:
    Output& out_;
    Console& console_;
};
