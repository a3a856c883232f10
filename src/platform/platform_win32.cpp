// The machine on Windows: files, environment, console input and standard output through Win32.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/console_screen.hpp"
#include "platform/drive_kind.hpp"
#include "platform/file_attributes.hpp"
#include "platform/line_reader.hpp"
#include "platform/long_path.hpp"
#include "platform/output.hpp"
#include "platform/real_platform.hpp"
#include "platform/registry_win32.hpp"
#include "text/utf.hpp"

namespace {

std::wstring wide(std::string_view text) {
    std::u16string units = utf8_to_utf16(text);
    return std::wstring(units.begin(), units.end());
}

// The path handed to a file call for `path`: in its `\\?\` form when it is long, so that it opens
// whether or not the machine's long-path policy is set.
std::wstring call_path(std::u16string_view path) {
    std::u16string units = long_path_form(path);
    return std::wstring(units.begin(), units.end());
}
std::wstring call_path(std::string_view path) { return call_path(utf8_to_utf16(path)); }

std::u16string_view units_of(const wchar_t* text, std::size_t length) {
    return {reinterpret_cast<const char16_t*>(text), length};
}

PathKind path_kind_of_attribute_bits(DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Nothing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Folder : PathKind::File;
}

// The head of what FSCTL_GET_REPARSE_POINT gives for a mount point (a junction or a mounted
// volume): the substitute name is the target, as the system names it.
struct MountPointReparseData {
    DWORD tag;
    WORD data_length;
    WORD reserved;
    WORD substitute_offset;
    WORD substitute_length;
    WORD print_offset;
    WORD print_length;
};

// The target of the mount point open as `handle`, as the system names it; empty when it cannot
// be read.
std::u16string mount_target(HANDLE handle) {
    alignas(8) unsigned char data[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
    DWORD got = 0;
    if (!DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, data, sizeof data, &got, nullptr) ||
        got < sizeof(MountPointReparseData)) {
        return {};
    }
    MountPointReparseData head;
    std::memcpy(&head, data, sizeof head);
    const std::size_t start = sizeof head + head.substitute_offset;
    if (start + head.substitute_length > got) return {};
    std::u16string target(head.substitute_length / 2, u'\0');
    std::memcpy(target.data(), data + start, target.size() * 2);
    return target;
}

// The entries of the folder open as `handle`, whose path is `base` (ending in a separator), at
// most `most`, listed through the handle; none when that fails.
std::optional<std::vector<FolderEntry>> entries_of(HANDLE handle, const std::string& base, std::size_t most) {
    std::vector<FolderEntry> entries;
    alignas(8) unsigned char buffer[1 << 16];
    FILE_INFO_BY_HANDLE_CLASS what = FileFullDirectoryRestartInfo;
    while (entries.size() < most) {
        if (!GetFileInformationByHandleEx(handle, what, buffer, sizeof buffer)) {
            if (GetLastError() == ERROR_NO_MORE_FILES) break;
            return std::nullopt;
        }
        what = FileFullDirectoryInfo;
        for (std::size_t at = 0;;) {
            const auto* info = reinterpret_cast<const FILE_FULL_DIR_INFO*>(buffer + at);
            const std::u16string_view name = units_of(info->FileName, info->FileNameLength / sizeof(wchar_t));
            if (name != u"." && name != u".." && entries.size() < most) {
                // For a reparse point the listing holds its tag where the extended attributes'
                // size would be.
                const PathAttributes attributes = path_attributes_of_bits(info->FileAttributes);
                entries.push_back({utf16_to_utf8_lossy(name), base + utf16_to_utf8_keeping_surrogates(name),
                                   attributes.kind, attributes.reparse_point,
                                   is_mount_point(info->FileAttributes, info->EaSize), attributes.recall});
            }
            if (info->NextEntryOffset == 0) break;
            at += info->NextEntryOffset;
        }
    }
    return entries;
}

class Win32Files : public Files {
public:
    std::optional<std::vector<FolderEntry>> list_folder(const std::string& path,
                                                        std::size_t most = SIZE_MAX) const override {
        std::string base = path;
        if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileExW(call_path(base + "*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                       nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (find == INVALID_HANDLE_VALUE) return std::nullopt;
        std::vector<FolderEntry> entries;
        do {
            std::u16string_view name = units_of(data.cFileName, wcslen(data.cFileName));
            if (name == u"." || name == u"..") continue;
            // The path keeps the name's exact units, so that a name that is not valid
            // UTF-16 still opens; the name itself is for matching and display. The kind, the
            // reparse flag and the recall flag come with the listing: no call per entry.
            const PathAttributes attributes = path_attributes_of_bits(data.dwFileAttributes);
            entries.push_back({utf16_to_utf8_lossy(name), base + utf16_to_utf8_keeping_surrogates(name),
                               attributes.kind, attributes.reparse_point,
                               is_mount_point(data.dwFileAttributes, data.dwReserved0), attributes.recall});
        } while (entries.size() < most && FindNextFileW(find, &data));
        FindClose(find);
        return entries;
    }

    FileContent read_file(const std::string& path, std::size_t limit) const override {
        const std::wstring wide_path = call_path(path);
        HANDLE file =
            CreateFileW(wide_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {ReadStatus::Missing, {}};
            // A folder cannot be opened as a file (access denied); only then is one more
            // question asked.
            if (path_kind_of_attribute_bits(GetFileAttributesW(wide_path.c_str())) == PathKind::Folder) {
                return {ReadStatus::Folder, {}};
            }
            return {ReadStatus::Unreadable, {}};
        }
        // No size query first: most files read are a few kilobytes, which the first read
        // brings in whole, and under Wine the query costs two more system calls per file.
        // Reading stops one byte past the limit, so a huge file costs no more than that.
        FileContent content{ReadStatus::Read, {}};
        const std::size_t most = limit == SIZE_MAX ? limit : limit + 1;
        char buffer[1 << 16];
        while (content.bytes.size() < most) {
            const std::size_t want = std::min(sizeof buffer, most - content.bytes.size());
            DWORD got = 0;
            if (!ReadFile(file, buffer, static_cast<DWORD>(want), &got, nullptr)) {
                content = {ReadStatus::Unreadable, {}};
                break;
            }
            if (got == 0) break;
            content.bytes.append(buffer, got);
        }
        CloseHandle(file);
        if (content.read() && content.bytes.size() > limit) content = {ReadStatus::TooLarge, {}};
        return content;
    }

    PathKind kind(const std::string& path) const override {
        return path_kind_of_attribute_bits(GetFileAttributesW(call_path(path).c_str()));
    }

    OpenedFolder open_folder(const std::string& path, ListEntries list, std::size_t most = SIZE_MAX) const override {
        const std::wstring wide_path = call_path(path);
        // A folder only asked about needs no right to list it: a program may go through a folder
        // it may not list, such as Program Files\WindowsApps.
        const DWORD access = (list == ListEntries::Yes ? FILE_LIST_DIRECTORY : 0) | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
        const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
        // Wine opens what a host link leads to even when told not to follow it, and then
        // reports the target's bits; the path's own bits, asked first, show the link there. On
        // Windows both say the same, and what is listed is what was opened.
        const DWORD path_bits = GetFileAttributesW(wide_path.c_str());
        if (path_bits == INVALID_FILE_ATTRIBUTES) return {};
        HANDLE handle = CreateFileW(wide_path.c_str(), access, sharing, nullptr, OPEN_EXISTING, flags, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return {};
        OpenedFolder opened;
        FILE_ATTRIBUTE_TAG_INFO tag = {};
        if (GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) {
            const DWORD bits = tag.FileAttributes | (path_bits & FILE_ATTRIBUTE_REPARSE_POINT);
            const DWORD reparse_tag = (bits & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? tag.ReparseTag : 0;
            const std::u16string target = reparse_tag == REPARSE_TAG_MOUNT_POINT ? mount_target(handle) : u"";
            opened.attributes = opened_path_attributes(bits, reparse_tag, target);
            if (reparse_tag == REPARSE_TAG_MOUNT_POINT && !opened.attributes->reparse_point) {
                // A mounted volume: what the folder holds is the volume's root, which its own
                // name opens ("\\?\Volume{...}\" for the "\??\" the reparse point holds).
                CloseHandle(handle);
                const std::wstring volume = call_path(volume_root(target));
                handle = CreateFileW(volume.c_str(), access, sharing, nullptr, OPEN_EXISTING, flags, nullptr);
                if (handle == INVALID_HANDLE_VALUE) return {};
            }
            if (list == ListEntries::Yes && opened.attributes->kind == PathKind::Folder &&
                !opened.attributes->reparse_point && !opened.attributes->recall) {
                std::string base = path;
                if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
                opened.entries = entries_of(handle, base, most);
            }
        }
        CloseHandle(handle);
        return opened;
    }

    std::string fixed_drives() const override { return letters_of_drive_kind(DriveKind::Fixed); }
    std::string network_drives() const override { return letters_of_drive_kind(DriveKind::Network); }

private:
    // The letters of the drives of `kind`, from A to Z.
    static std::string letters_of_drive_kind(DriveKind kind) {
        const DWORD present = GetLogicalDrives();
        std::string letters;
        for (DWORD index = 0; index < 26; ++index) {
            if ((present >> index & 1u) == 0) continue;
            const char letter = static_cast<char>('A' + index);
            if (drive_kind_of_letter(letter, 0) == kind) letters += letter;
        }
        return letters;
    }

    // What the letter `letter` is. Its device name comes from the system's own table of names
    // and tells a mapped share without a word to the share; a substitute for another letter's
    // folder is told as that letter is (`hops` substitutes in, at most one per letter); only
    // for another letter is the drive type asked, which may open the drive's root.
    static DriveKind drive_kind_of_letter(char letter, int hops) {
        const wchar_t name[] = {static_cast<wchar_t>(letter), L':', L'\0'};
        // Room for a share's longest name.
        std::vector<wchar_t> target(32768);
        const DWORD length = QueryDosDeviceW(name, target.data(), static_cast<DWORD>(target.size()));
        const std::u16string_view device =
            length == 0 ? std::u16string_view() : units_of(target.data(), wcsnlen(target.data(), length));
        return classify_drive(
            device,
            [letter] {
                const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
                return static_cast<std::uint32_t>(GetDriveTypeW(root));
            },
            [hops](char other) { return hops < 26 ? drive_kind_of_letter(other, hops + 1) : DriveKind::Other; });
    }
};

class Win32Environment : public Environment {
public:
    std::optional<std::string> get(const std::string& name) const override {
        std::wstring wide_name = wide(name);
        std::wstring value(256, L'\0');
        for (;;) {
            SetLastError(ERROR_SUCCESS);
            DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), static_cast<DWORD>(value.size()));
            if (length == 0) {
                if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
                return std::string();
            }
            if (length < value.size()) {
                return utf16_to_utf8_keeping_surrogates(units_of(value.data(), length));
            }
            value.resize(length);
        }
    }
};

// One line of standard input: typed text from a console, or bytes from a file or pipe.
class Win32Input : public Input {
public:
    Win32Input() : handle_(GetStdHandle(STD_INPUT_HANDLE)) {
        DWORD mode = 0;
        console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode);
    }

    std::optional<std::string> read_line() override { return console_ ? read_console_line() : bytes_.read_line(); }
    bool is_console() const override { return console_; }

private:
    std::optional<std::string> read_console_line() {
        // A long line arrives over several calls; keep reading until its line feed.
        std::u16string line;
        for (;;) {
            auto end = pending_.find(u'\n');
            if (end != std::u16string::npos) {
                line = pending_.substr(0, end + 1);
                pending_.erase(0, end + 1);
                break;
            }
            wchar_t buffer[1024];
            DWORD got = 0;
            if (!ReadConsoleW(handle_, buffer, 1024, &got, nullptr) || got == 0) {
                if (pending_.empty()) return std::nullopt;
                line = std::move(pending_);
                pending_.clear();
                break;
            }
            pending_.append(units_of(buffer, got));
        }
        // Ctrl+Z at the start of a line is the console's end of input.
        if (!line.empty() && line.front() == u'\x1a') return std::nullopt;
        // Units that are not valid UTF-16 stay recognisable, so the line is refused whole.
        return utf16_to_utf8_keeping_surrogates(line);
    }

    // Bytes from a file or a pipe.
    std::ptrdiff_t read_bytes(char* buffer, std::size_t capacity) {
        DWORD got = 0;
        if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE ||
            !ReadFile(handle_, buffer, static_cast<DWORD>(capacity), &got, nullptr)) {
            return -1;
        }
        return static_cast<std::ptrdiff_t>(got);
    }

    HANDLE handle_;
    bool console_ = false;
    std::u16string pending_;
    LineReader bytes_{[this](char* buffer, std::size_t capacity) { return read_bytes(buffer, capacity); }};
};

// Writes all of `bytes` to the standard handle `which` (output or error).
bool write_standard(DWORD which, std::string_view bytes) {
    HANDLE out = GetStdHandle(which);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return false;
    while (!bytes.empty()) {
        DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
        DWORD done = 0;
        if (!WriteFile(out, bytes.data(), chunk, &done, nullptr) || done == 0) return false;
        bytes.remove_prefix(done);
    }
    return true;
}

bool write_stdout(std::string_view bytes) { return write_standard(STD_OUTPUT_HANDLE, bytes); }
bool write_stderr(std::string_view bytes) { return write_standard(STD_ERROR_HANDLE, bytes); }

// The screen buffers of the console behind standard output.
class Win32ScreenBuffers : public ScreenBuffers {
public:
    bool use_new_buffer() override {
        const HANDLE first = GetStdHandle(STD_OUTPUT_HANDLE);
        if (first == nullptr || first == INVALID_HANDLE_VALUE || own_ != nullptr) return false;
        const HANDLE own = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                     nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
        if (own == INVALID_HANDLE_VALUE) return false;
        // Standard output is where every write and every clear go: it follows the active buffer.
        if (!SetConsoleActiveScreenBuffer(own)) {
            CloseHandle(own);
            return false;
        }
        if (!SetStdHandle(STD_OUTPUT_HANDLE, own)) {
            SetConsoleActiveScreenBuffer(first);
            CloseHandle(own);
            return false;
        }
        first_ = first;
        own_ = own;
        return true;
    }

    bool use_first_buffer() override {
        if (own_ == nullptr) return true;
        const bool shown = SetConsoleActiveScreenBuffer(first_) != 0;
        const bool restored = SetStdHandle(STD_OUTPUT_HANDLE, first_) != 0;
        CloseHandle(own_);
        own_ = nullptr;
        return shown && restored;
    }

    // Every cell blanked is set to a space in the current colours, then the cursor goes to the
    // first of them.
    bool clear(bool whole_buffer) override {
        const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (out == nullptr || out == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(out, &info)) return false;
        const SHORT top = whole_buffer ? 0 : info.srWindow.Top;
        const SHORT rows = whole_buffer ? info.dwSize.Y : static_cast<SHORT>(info.srWindow.Bottom - top + 1);
        const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(rows);
        const COORD start = {0, top};
        DWORD done = 0;
        const bool blanked = FillConsoleOutputCharacterW(out, L' ', cells, start, &done) &&
                             FillConsoleOutputAttribute(out, info.wAttributes, cells, start, &done);
        return SetConsoleCursorPosition(out, start) && blanked;
    }

    std::optional<WindowSize> window_size() const override {
        HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (out == nullptr || out == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(out, &info)) {
            return std::nullopt;
        }
        // The window is the part of the buffer on screen, its corners both included.
        const SMALL_RECT& window = info.srWindow;
        if (window.Right < window.Left || window.Bottom < window.Top) return std::nullopt;
        return WindowSize{static_cast<std::size_t>(window.Right - window.Left) + 1,
                          static_cast<std::size_t>(window.Bottom - window.Top) + 1};
    }

private:
    HANDLE first_ = nullptr;
    HANDLE own_ = nullptr;
};

} // namespace

struct RealPlatform::Parts {
    explicit Parts(ConsoleKind kind) : console(kind, output, buffers) {}
    Win32Files files;
    Win32Registry registry;
    Win32Environment environment;
    Win32Input input;
    BufferedOutput output{write_stdout};
    BufferedOutput errors{write_stderr};
    Win32ScreenBuffers buffers;
    ConsoleScreen console;
    Platform platform{files, registry, environment, input, console.output(), console};
};

RealPlatform::RealPlatform(ConsoleKind (*set_up_console)()) {
    // Before any file or registry call: a drive letter with no medium in it (an empty card
    // reader or DVD drive) would otherwise raise the system's "There is no disk in the drive"
    // dialog, which holds the program until someone clicks it. With these bits such a call
    // simply fails. The bits the process already has are kept.
    SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    parts_ = std::make_unique<Parts>(set_up_console != nullptr ? set_up_console() : ConsoleKind::NotAConsole);
}
RealPlatform::~RealPlatform() = default;
const Platform& RealPlatform::platform() const { return parts_->platform; }
Output& RealPlatform::errors() const { return parts_->errors; }
void RealPlatform::end_on_console_event() const { parts_->console.end_on_console_event(); }
