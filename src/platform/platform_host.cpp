// The machine off Windows: POSIX files (with '\' read as '/', and no drive letters), getenv,
// file descriptors 0 and 1, and a registry with nothing in it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/console_screen.hpp"
#include "platform/line_reader.hpp"
#include "platform/output.hpp"
#include "platform/real_platform.hpp"
#include "text/utf.hpp"

namespace {

// Implements the platform interfaces over POSIX calls and gathers them in RealPlatform. Paths keep
// their '\' up to the system call, where host_path turns them into '/'; listings hand back paths
// joined with '\' again. Reading a file or opening a folder checks the type on the open
// descriptor, so what was checked is what is read. Input runs from read_stdin through LineReader,
// and output from BufferedOutput to write_fd. Parts owns all these objects, and its member order
// matters because later members are built from earlier ones.
std::string host_path(const std::string& path) {
    std::string result = path;
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    return result;
}

// Whatever is not a folder counts as a file, devices and pipes included; read_file makes its own
// stricter check.
PathKind kind_of_stat(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return PathKind::Folder;
    return PathKind::File;
}

// The entries of the open folder `dir`, whose path is `path`, at most `most`; closes `dir`.
std::vector<FolderEntry> entries_of(DIR* dir, const std::string& path, std::size_t most) {
    std::vector<FolderEntry> entries;
    std::string base = path;
    if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
    while (entries.size() < most) {
        dirent* entry = readdir(dir);
        if (entry == nullptr) break;
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The shown name is made displayable when it is not valid UTF-8, while the path keeps the
        // raw bytes so that the entry can still be opened.
        FolderEntry item{is_valid_utf8(name) ? name : displayable(name), base + name, PathKind::File, false};
        if (entry->d_type == DT_DIR) {
            item.kind = PathKind::Folder;
        } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // A link is a reparse point on Windows; what it leads to gives its kind.
            item.reparse_point = entry->d_type == DT_LNK;
            struct stat info = {};
            // Flags of 0 follow a link, and the name is looked up in the open folder itself rather
            // than through its path. A link that leads nowhere fails here and stays a File.
            if (fstatat(dirfd(dir), entry->d_name, &info, 0) == 0) item.kind = kind_of_stat(info);
        }
        entries.push_back(std::move(item));
    }
    // This closes the descriptor under `dir` too, so a caller must not close it again.
    closedir(dir);
    return entries;
}

class HostFiles : public Files {
public:
    std::optional<std::vector<FolderEntry>> list_folder(const std::string& path,
                                                        std::size_t most = SIZE_MAX) const override {
        DIR* dir = opendir(host_path(path).c_str());
        if (dir == nullptr) return std::nullopt;
        return entries_of(dir, path, most);
    }

    FileContent read_file(const std::string& path, std::size_t limit) const override {
        int fd = open(host_path(path).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // ENOTDIR means that a file stands where the path needs a folder, so nothing can be at
            // the path.
            if (errno == ENOENT || errno == ENOTDIR) return {ReadStatus::Missing, {}};
            return {ReadStatus::Unreadable, {}};
        }
        struct stat info = {};
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            // A folder can be opened read-only, so it is told apart here and not by the open. When
            // fstat failed, the zeroed `info` is no folder and the answer is Unreadable.
            const bool folder = S_ISDIR(info.st_mode);
            close(fd);
            return {folder ? ReadStatus::Folder : ReadStatus::Unreadable, {}};
        }
        FileContent content{ReadStatus::Read, {}};
        // One byte past the limit proves a file too large: with a limit of 10, at most 11 bytes
        // are read, and 11 give TooLarge while 10 give Read. SIZE_MAX is kept as it is because
        // adding 1 would wrap to 0.
        const std::size_t most = limit == SIZE_MAX ? limit : limit + 1;
        char buffer[1 << 16];
        while (content.bytes.size() < most) {
            const std::size_t want = std::min(sizeof buffer, most - content.bytes.size());
            ssize_t got = read(fd, buffer, want);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                // Drops the bytes gathered so far, since content is only given with the status
                // Read.
                content = {ReadStatus::Unreadable, {}};
                break;
            }
            if (got == 0) break;
            content.bytes.append(buffer, static_cast<std::size_t>(got));
        }
        close(fd);
        if (content.read() && content.bytes.size() > limit) content = {ReadStatus::TooLarge, {}};
        return content;
    }

    PathKind kind(const std::string& path) const override {
        struct stat info = {};
        // stat follows links, so a link that leads nowhere is Nothing here, whereas open_folder
        // reports the link itself.
        if (stat(host_path(path).c_str(), &info) != 0) return PathKind::Nothing;
        return kind_of_stat(info);
    }

    OpenedFolder open_folder(const std::string& path, ListEntries list, std::size_t most = SIZE_MAX) const override {
        // O_NOFOLLOW makes a link at the path fail with ELOOP instead of being gone through.
        // O_NONBLOCK keeps the open of a named pipe from waiting for a writer.
        const int fd = open(host_path(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            // A link is a reparse point on Windows, of the kind of what it leads to.
            struct stat info = {};
            // errno is tested before lstat can change it. A loop among the parent folders gives
            // ELOOP as well, but then lstat fails too and no attributes are returned.
            if (errno != ELOOP || lstat(host_path(path).c_str(), &info) != 0) return {};
            const bool leads_somewhere = stat(host_path(path).c_str(), &info) == 0;
            return {PathAttributes{leads_somewhere ? kind_of_stat(info) : PathKind::File, true, false}, std::nullopt};
        }
        struct stat info = {};
        if (fstat(fd, &info) != 0) {
            close(fd);
            return {};
        }
        OpenedFolder opened{PathAttributes{kind_of_stat(info), false, false}, std::nullopt};
        if (list == ListEntries::No || !S_ISDIR(info.st_mode)) {
            close(fd);
            return opened;
        }
        // On success the stream takes over `fd`, and entries_of closes both; only a failed call
        // leaves `fd` to be closed here.
        DIR* dir = fdopendir(fd);
        if (dir == nullptr) {
            close(fd);
            return opened;
        }
        opened.entries = entries_of(dir, path, most);
        return opened;
    }

    // A POSIX file system has no drive letters.
    std::string fixed_drives() const override { return {}; }
    std::string network_drives() const override { return {}; }
};

// Behaves as an empty registry: no key opens, so no handle is ever stored, and an enumeration ends
// at its first index.
class HostRegistry : public RegistryApi {
public:
    long open(RegHandle, const char16_t*, std::uint32_t, RegHandle&) override { return REG_STATUS_FILE_NOT_FOUND; }
    long query(RegHandle, const char16_t*, std::uint32_t&, std::uint8_t*, std::uint32_t&) override {
        return REG_STATUS_FILE_NOT_FOUND;
    }
    long enum_subkey(RegHandle, std::uint32_t, char16_t*, std::uint32_t&) override { return REG_STATUS_NO_MORE_ITEMS; }
    long close(RegHandle) override { return REG_STATUS_SUCCESS; }
};

class HostEnvironment : public Environment {
public:
    std::optional<std::string> get(const std::string& name) const override {
        const char* value = std::getenv(name.c_str());
        // A variable set to the empty text gives an empty string, not none.
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    }
};

std::ptrdiff_t read_stdin(char* buffer, std::size_t capacity) {
    for (;;) {
        ssize_t got = read(0, buffer, capacity);
        // LineReader takes a negative result as the end for good, so a read interrupted by a
        // signal is tried again here.
        if (got < 0 && errno == EINTR) continue;
        return got;
    }
}

// Writes all of `bytes` to the file descriptor `fd`.
bool write_fd(int fd, std::string_view bytes) {
    // write may take only part: if 4 of 10 bytes go out, the loop carries on with the other 6.
    while (!bytes.empty()) {
        ssize_t done = write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

bool write_stdout(std::string_view bytes) { return write_fd(1, bytes); }
bool write_stderr(std::string_view bytes) { return write_fd(2, bytes); }

// Off Windows a terminal carries out escapes, so it never needs a screen buffer of its own.
class HostScreenBuffers : public ScreenBuffers {
public:
    // Refusing a new buffer goes with accepting the first one below: the first is the only one
    // there is.
    bool use_new_buffer() override { return false; }
    bool use_first_buffer() override { return true; }
    bool clear(bool) override { return false; }
    std::optional<WindowSize> window_size() const override {
        winsize size{};
        // A terminal may report 0 columns or rows when it does not know its size; that counts as
        // no answer.
        if (ioctl(1, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return std::nullopt;
        return WindowSize{size.ws_col, size.ws_row};
    }
};

} // namespace

// Members are built in the order they are declared and destroyed in reverse. `output` and
// `buffers` must stay above `console`, and `platform`, which holds references to the others, must
// stay last.
struct RealPlatform::Parts {
    explicit Parts(ConsoleKind kind) : console(kind, output, buffers) {}
    HostFiles files;
    HostRegistry registry;
    HostEnvironment environment;
    LineReader input{read_stdin, isatty(0) != 0};
    BufferedOutput output{write_stdout};
    BufferedOutput errors{write_stderr};
    HostScreenBuffers buffers;
    ConsoleScreen console;
    // Callers get the console's output, not `output` directly, so what they write goes by way of
    // ConsoleScreen.
    Platform platform{files, registry, environment, input, console.output(), console};
};

RealPlatform::RealPlatform(ConsoleKind (*set_up_console)())
    : parts_(std::make_unique<Parts>(set_up_console != nullptr ? set_up_console() : ConsoleKind::NotAConsole)) {}
// Defined here, where Parts is a complete type, as unique_ptr needs to delete it. Destroying Parts
// flushes both buffered outputs.
RealPlatform::~RealPlatform() = default;
const Platform& RealPlatform::platform() const { return parts_->platform; }
Output& RealPlatform::errors() const { return parts_->errors; }
void RealPlatform::end_on_console_event() const { parts_->console.end_on_console_event(); }
