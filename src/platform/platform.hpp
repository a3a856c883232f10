// The seams between the program and the machine: files, registry calls, environment, console input and output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What is at a path, links followed.
enum class PathKind { Nothing, File, Folder };

// One entry of a folder listing.
struct FolderEntry {
    // The entry's file name as UTF-8; characters that are not valid Unicode are U+FFFD.
    std::string name;
    // The entry's full path, exactly as the system gave it (on Windows, names that are
    // not valid UTF-16 survive in it), so that the entry can be opened by it.
    std::string path;
    // A file or a folder, as the listing itself says (never Nothing).
    PathKind kind = PathKind::File;
    // A junction, a symbolic link or another reparse point: what it leads to may lie anywhere,
    // so a walk of a tree never follows it.
    bool reparse_point = false;
    // A reparse point of the mount-point kind: a junction or a volume mounted in the folder, which
    // the listing cannot tell apart; opening the folder itself (`Files::open_folder`) can.
    bool mount_point = false;
    // Its content is kept elsewhere (a cloud placeholder, an offline file): listing or opening
    // it may fetch it over the network, so a walk never goes into it.
    bool recall = false;
};

// What the system says of a path itself, a link at it not followed.
struct PathAttributes {
    // A file or a folder (never Nothing); a link's own kind.
    PathKind kind = PathKind::File;
    // A junction, a symbolic link or another reparse point that may lead anywhere; not a volume
    // mounted in a folder, which is a drive of the machine like a drive letter.
    bool reparse_point = false;
    // As in FolderEntry.
    bool recall = false;
};

// A folder opened once, its own reparse point not followed, as a walk that must not be led
// elsewhere opens it.
struct OpenedFolder {
    // What the path itself is, read from the opened folder; none when it could not be opened
    // (nothing there, no access).
    std::optional<PathAttributes> attributes;
    // Its entries, as `Files::list_folder` gives them, listed through the same opening: only when
    // they were asked for and `attributes` say a folder that is no reparse point and not kept
    // elsewhere; none otherwise or when the listing failed.
    std::optional<std::vector<FolderEntry>> entries;
};

// Whether `Files::open_folder` lists the folder it opens.
enum class ListEntries { No, Yes };

// Why a file read gave no content.
enum class ReadStatus { Read, Missing, Unreadable, Folder, TooLarge };

// The content of a file read up to a limit, or why there is none.
struct FileContent {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes; // the whole file when `status` is Read, else empty

    bool read() const { return status == ReadStatus::Read; }
};

// Read-only access to the file system. Paths are UTF-8 text in Windows form.
class Files {
public:
    virtual ~Files() = default;
    // The entries of the folder at `path` in the order the system lists them, without
    // "." and "..", at most `most` of them (the first ones the system gives); none when it
    // cannot be listed.
    virtual std::optional<std::vector<FolderEntry>> list_folder(const std::string& path,
                                                                std::size_t most = SIZE_MAX) const = 0;
    // The whole content of the file at `path` when it has at most `limit` bytes; otherwise
    // why not. A larger file is found out by reading at most `limit` + 1 of its bytes.
    virtual FileContent read_file(const std::string& path, std::size_t limit) const = 0;
    // What is at `path`, links followed: one attribute query.
    virtual PathKind kind(const std::string& path) const = 0;
    // Opens `path` once without following a reparse point at it, reads what it is from that
    // opening, and when `list` is Yes and it is a folder that is no reparse point and not kept
    // elsewhere, lists at most `most` of its entries through the same opening. A junction or a
    // link put in its place after its parent was listed is seen, and never gone through.
    virtual OpenedFolder open_folder(const std::string& path, ListEntries list, std::size_t most = SIZE_MAX) const = 0;
    // The letters of the machine's fixed drives (its local disks), upper case, from A to Z:
    // never a network, optical or removable drive, which can stall when touched. Each letter is
    // told first by its name in the system's table of device names, which touches no drive (a
    // share, or a substitute for a folder of another letter, told as that letter is); only a
    // letter whose name does not say is asked its drive type, which may open its drive's root.
    virtual std::string fixed_drives() const = 0;
    // The letters of the machine's network drives, upper case, from A to Z, told as
    // `fixed_drives` tells its own: a letter whose name says it is a share is never touched.
    virtual std::string network_drives() const = 0;
};

// A registry handle as the registry calls see it: a predefined root or an opened key.
using RegHandle = std::uint64_t;
inline constexpr RegHandle HKEY_CURRENT_USER_ROOT = 0x80000001;
inline constexpr RegHandle HKEY_LOCAL_MACHINE_ROOT = 0x80000002;

// Status codes of the registry calls, as Windows numbers them.
inline constexpr long REG_STATUS_SUCCESS = 0;
inline constexpr long REG_STATUS_FILE_NOT_FOUND = 2;
inline constexpr long REG_STATUS_ACCESS_DENIED = 5;
inline constexpr long REG_STATUS_MORE_DATA = 234;
inline constexpr long REG_STATUS_NO_MORE_ITEMS = 259;

// Registry value types.
inline constexpr std::uint32_t REG_TYPE_SZ = 1;
inline constexpr std::uint32_t REG_TYPE_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_TYPE_BINARY = 3;
inline constexpr std::uint32_t REG_TYPE_DWORD = 4;
inline constexpr std::uint32_t REG_TYPE_DWORD_BIG_ENDIAN = 5;
inline constexpr std::uint32_t REG_TYPE_MULTI_SZ = 7;
inline constexpr std::uint32_t REG_TYPE_QWORD = 11;

// Access rights and view flags.
inline constexpr std::uint32_t REG_ACCESS_READ = 0x20019;
inline constexpr std::uint32_t REG_ACCESS_WOW64_64KEY = 0x0100;
inline constexpr std::uint32_t REG_ACCESS_WOW64_32KEY = 0x0200;

// The four registry calls in the shape of RegOpenKeyExW, RegQueryValueExW, RegEnumKeyExW
// and RegCloseKey. Texts are UTF-16 code units ending in a NUL unit; results are status codes.
class RegistryApi {
public:
    virtual ~RegistryApi() = default;
    // Opens `path` under `parent` with `access`; on success stores the new handle in `result`.
    virtual long open(RegHandle parent, const char16_t* path, std::uint32_t access, RegHandle& result) = 0;
    // Queries value `name` of `key`. `size` holds the capacity of `data` in bytes on entry
    // and the value's size on return; REG_STATUS_MORE_DATA when `data` is too small.
    virtual long query(RegHandle key, const char16_t* name, std::uint32_t& type, std::uint8_t* data,
                       std::uint32_t& size) = 0;
    // The name of subkey `index` of `key` into `name`; `length` holds the capacity in units
    // (with room for the NUL) on entry and the name's length without the NUL on return.
    virtual long enum_subkey(RegHandle key, std::uint32_t index, char16_t* name, std::uint32_t& length) = 0;
    // Releases `key`.
    virtual long close(RegHandle key) = 0;
};

// Environment variables.
class Environment {
public:
    virtual ~Environment() = default;
    // The value of `name`; none when it is not set (a variable set to the empty text is set).
    virtual std::optional<std::string> get(const std::string& name) const = 0;
};

// Standard input, a line at a time.
class Input {
public:
    virtual ~Input() = default;
    // The bytes of the next line, with its line feed when it had one; none at end of
    // input, on a read failure, or for Ctrl+Z typed at the start of a console line.
    virtual std::optional<std::string> read_line() = 0;
    // Whether standard input is a console, where a player types; false for a file or a pipe.
    virtual bool is_console() const = 0;
};

// Standard output.
class Output {
public:
    virtual ~Output() = default;
    // Writes `bytes` unchanged; false when the write failed.
    [[nodiscard]] virtual bool write(std::string_view bytes) = 0;
    // Pushes out whatever is buffered; false when that failed.
    virtual bool flush() = 0;
};

// What standard output is, as far as escape sequences go.
enum class ConsoleKind {
    // A console that carries out the escape sequences written to it.
    Escapes,
    // A console that shows escape sequences as text: switching its escape processing on failed
    // (the legacy console, Windows before 10 version 1511).
    NoEscapes,
    // A file, a pipe or nothing: what is written stays bytes, escapes included.
    NotAConsole,
};

// The size of a console's window: the columns and rows of the buffer it shows.
struct WindowSize {
    std::size_t columns = 0;
    std::size_t rows = 0;
};

// The console behind standard output.
class Console {
public:
    virtual ~Console() = default;
    // What standard output is; the same answer for the whole run.
    virtual ConsoleKind kind() const = 0;
    // Blanks the console's screen and puts the cursor at its top left through the console's own
    // calls, for a console that takes no escapes: the whole of the alternate screen's buffer, or
    // outside it the window's rows alone, never the player's scroll-back; false when that failed.
    virtual bool clear() = 0;
    // The size of the window standard output's console shows now (asked anew at each call, so
    // that a window resized between two screens is honoured); none when standard output is not
    // a console or the console does not say.
    virtual std::optional<WindowSize> window_size() const = 0;
    // Enters the console's alternate screen, whose screens go once it is left: the escape
    // ESC "[?1049h" written to standard output where escapes stay (a console that takes them, a
    // file, a pipe), a second screen buffer of its own where the console takes none. False
    // when that failed.
    virtual bool enter_alternate_screen() = 0;
    // Leaves the alternate screen for what the console showed before: ESC "[?1049l", or the
    // original screen buffer again. False when that failed.
    virtual bool leave_alternate_screen() = 0;
};

// Everything the program reads from or writes to the machine.
struct Platform {
    Files& files;
    RegistryApi& registry;
    Environment& environment;
    Input& input;
    Output& output;
    Console& console;
};
