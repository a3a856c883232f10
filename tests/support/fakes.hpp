// In-memory stand-ins for the machine: files, environment, scripted input, collecting and failing output.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.hpp"
#include "support/escapes.hpp"

// The kinds of drive the system tells apart, as far as the program cares.
enum class FakeDrive { Fixed, Removable, Network, Optical };

// A file tree in memory, with Windows paths: '/' and '\' both separate, repeated separators
// count once, a trailing one is ignored, and ASCII case does not matter. Folders list their
// entries in the order they were added. Every call with a path is recorded. There are no
// drives until a test adds them; files may stand on any letter whether or not it is a drive.
class FakeFiles : public Files {
public:
    // Adds a file with `content` (replacing one of that path), creating its folders.
    void add_file(const std::string& path, std::string content);
    // Adds an empty folder, creating its parents.
    void add_folder(const std::string& path);
    // Makes `path` (a file or a folder) fail every read and listing.
    void make_unreadable(const std::string& path);
    // Marks `path` (a file or a folder already added) as a reparse point, as a symbolic link is:
    // its parent's listing and its opening say so, and it can still be listed or read.
    void make_reparse_point(const std::string& path);
    // Marks the folder `path` as a junction: its parent's listing shows a mount point, as for a
    // mounted volume, and only its opening says it is a reparse point.
    void make_junction(const std::string& path);
    // Marks the folder `path` as a volume mounted there: its parent's listing shows a mount
    // point, and its opening a folder that is no reparse point (a drive's root).
    void make_mounted_volume(const std::string& path);
    // Marks the folder `path` as a junction made after its parent was listed: the listing shows
    // a plain folder, its opening a reparse point.
    void make_junction_after_listing(const std::string& path);
    // Marks `path` (a file or a folder already added) as kept elsewhere, as a cloud placeholder
    // is (recall on data access): its parent's listing and its opening say so, and it
    // can still be listed or read.
    void make_recall(const std::string& path);
    // Adds drive `letter` (upper case) of `kind`.
    void add_drive(char letter, FakeDrive kind);

    std::optional<std::vector<FolderEntry>> list_folder(const std::string& path,
                                                        std::size_t most = SIZE_MAX) const override;
    FileContent read_file(const std::string& path, std::size_t limit) const override;
    PathKind kind(const std::string& path) const override;
    // As Windows answers: a link's own attributes, none for a path where nothing is or, when it
    // is to be listed, that cannot be read; a drive root ("C:\") is a folder whether or not
    // anything was added on it. A listing is recorded in `listings` too.
    OpenedFolder open_folder(const std::string& path, ListEntries list, std::size_t most = SIZE_MAX) const override;
    // The fixed drives among those added, from A to Z.
    std::string fixed_drives() const override;
    // The network drives among those added, from A to Z.
    std::string network_drives() const override;

    // The drive letters (upper case, each once, from A to Z) of every path passed to any of
    // the calls above.
    std::string touched_drives() const;

    // The paths passed to read_file, in call order.
    mutable std::vector<std::string> reads;
    // The paths passed to kind, in call order.
    mutable std::vector<std::string> kind_checks;
    // The paths passed to list_folder, and to open_folder when it listed, in call order.
    mutable std::vector<std::string> listings;
    // The paths passed to open_folder, in call order.
    mutable std::vector<std::string> opens;

private:
    // What a reparse point is, as its parent's listing and its own opening show it.
    enum class Reparse { None, Link, Junction, MountedVolume, JunctionAfterListing };
    struct Node {
        bool folder = false;
        bool unreadable = false;
        Reparse reparse = Reparse::None;
        bool recall = false;
        std::string content;
        std::vector<std::string> children; // display names, in the order added
    };
    static std::string key(const std::string& path);
    Node& ensure_folder(const std::string& path);
    std::map<std::string, Node> nodes_;
    std::map<char, FakeDrive> drives_;
};

class FakeEnvironment : public Environment {
public:
    FakeEnvironment() = default;
    FakeEnvironment(std::initializer_list<std::pair<const std::string, std::string>> initial) : values(initial) {}
    std::optional<std::string> get(const std::string& name) const override {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> values;
};

// Gives its lines one by one (each as given: add the "\n" yourself), then end of input.
class ScriptInput : public Input {
public:
    ScriptInput() = default;
    explicit ScriptInput(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    std::optional<std::string> read_line() override {
        ++reads;
        if (next_ >= lines_.size()) return std::nullopt;
        return lines_[next_++];
    }
    bool is_console() const override { return console; }
    std::size_t reads = 0;
    // Whether the lines are typed at a console; a file or a pipe unless told.
    bool console = false;

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// Collects everything written, and never fails.
class StringOutput : public Output {
public:
    [[nodiscard]] bool write(std::string_view bytes) override {
        text += bytes;
        return true;
    }
    bool flush() override { return true; }
    std::string text;
};

// Collects what is written; the `fail_at`-th write (counting from 1) and every later one fail.
// Also records each flush as its position in `text`.
class FailingOutput : public Output {
public:
    explicit FailingOutput(std::size_t fail_at = 0) : fail_at_(fail_at) {}
    [[nodiscard]] bool write(std::string_view bytes) override {
        ++writes;
        if (fail_at_ != 0 && writes >= fail_at_) return false;
        text += bytes;
        return true;
    }
    bool flush() override {
        flushes.push_back(text.size());
        return true;
    }
    std::string text;
    std::size_t writes = 0;
    std::vector<std::size_t> flushes;

private:
    std::size_t fail_at_;
};

// A console of the kind and window size a test sets: no console and no window unless told. Each
// clear, and each entry into and exit from the alternate screen, is recorded in `calls` with the
// number of bytes the output `out` held at that moment. As the real console does, it enters and
// leaves the alternate screen by writing the escapes to `out`, except where it takes none (there
// by a second screen buffer, seen only in `calls`).
class FakeConsole : public Console {
public:
    struct Call {
        std::size_t at;   // the size of the output's text
        std::string what; // "clear", "enter" or "leave"
    };
    explicit FakeConsole(FailingOutput& out) : out_(out) {}
    ConsoleKind kind() const override { return console_kind; }
    bool clear() override {
        clears.push_back(out_.text.size());
        calls.push_back({out_.text.size(), "clear"});
        return true;
    }
    std::optional<WindowSize> window_size() const override { return window; }
    bool enter_alternate_screen() override {
        calls.push_back({out_.text.size(), "enter"});
        return console_kind == ConsoleKind::NoEscapes || out_.write(T_ALT_SCREEN_ON);
    }
    bool leave_alternate_screen() override {
        calls.push_back({out_.text.size(), "leave"});
        return console_kind == ConsoleKind::NoEscapes || out_.write(T_ALT_SCREEN_OFF);
    }
    ConsoleKind console_kind = ConsoleKind::NotAConsole;
    std::optional<WindowSize> window;
    std::vector<std::size_t> clears;
    std::vector<Call> calls;

private:
    FailingOutput& out_;
};

// A registry with nothing in it: every open fails.
class EmptyRegistry : public RegistryApi {
public:
    long open(RegHandle, const char16_t*, std::uint32_t, RegHandle&) override { return REG_STATUS_FILE_NOT_FOUND; }
    long query(RegHandle, const char16_t*, std::uint32_t&, std::uint8_t*, std::uint32_t&) override {
        return REG_STATUS_FILE_NOT_FOUND;
    }
    long enum_subkey(RegHandle, std::uint32_t, char16_t*, std::uint32_t&) override { return REG_STATUS_NO_MORE_ITEMS; }
    long close(RegHandle) override { return REG_STATUS_SUCCESS; }
};
