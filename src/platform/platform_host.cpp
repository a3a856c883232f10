// The machine off Windows: POSIX files (with '\' read as '/', and no drive letters), getenv,
// file descriptors 0 and 1, and a registry with nothing in it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/line_reader.hpp"
#include "platform/output.hpp"
#include "platform/real_platform.hpp"
#include "text/utf.hpp"

namespace {

std::string host_path(const std::string& path) {
    std::string result = path;
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    return result;
}

class HostFiles : public Files {
public:
    std::optional<std::vector<FolderEntry>> list_folder(const std::string& path) const override {
        DIR* dir = opendir(host_path(path).c_str());
        if (dir == nullptr) return std::nullopt;
        std::vector<FolderEntry> entries;
        std::string base = path;
        if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            entries.push_back({is_valid_utf8(name) ? name : displayable(name), base + name});
        }
        closedir(dir);
        return entries;
    }

    std::optional<std::string> read_file(const std::string& path) const override {
        int fd = open(host_path(path).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        struct stat info {};
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            close(fd);
            return std::nullopt;
        }
        std::string content;
        content.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[1 << 16];
        for (;;) {
            ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                close(fd);
                return std::nullopt;
            }
            if (got == 0) break;
            content.append(buffer, static_cast<std::size_t>(got));
        }
        close(fd);
        return content;
    }

    bool path_exists(const std::string& path) const override {
        struct stat info {};
        return stat(host_path(path).c_str(), &info) == 0;
    }

    bool is_folder(const std::string& path) const override {
        struct stat info {};
        return stat(host_path(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }

    // A POSIX file system has no drive letters.
    std::string fixed_drives() const override { return {}; }
};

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
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    }
};

std::ptrdiff_t read_stdin(char* buffer, std::size_t capacity) {
    for (;;) {
        ssize_t got = read(0, buffer, capacity);
        if (got < 0 && errno == EINTR) continue;
        return got;
    }
}

bool write_stdout(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t done = write(1, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

} // namespace

struct RealPlatform::Parts {
    HostFiles files;
    HostRegistry registry;
    HostEnvironment environment;
    LineReader input{read_stdin};
    BufferedOutput output{write_stdout};
    Platform platform{files, registry, environment, input, output};
};

RealPlatform::RealPlatform() : parts_(std::make_unique<Parts>()) {}
RealPlatform::~RealPlatform() = default;
const Platform& RealPlatform::platform() const { return parts_->platform; }
