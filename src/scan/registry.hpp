// Reading the registry: keys opened in a chosen view, text and number values, subkey names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

enum class RegistryView { Default, Wow64_32, Wow64_64 };

// An open registry key. It owns its handle and closes it exactly once: in `close_key`, or
// when it is destroyed. Move-only.
class OpenKey {
public:
    OpenKey(RegistryApi& api, RegHandle handle) : api_(&api), handle_(handle) {}
    OpenKey(OpenKey&& other) noexcept : api_(other.api_), handle_(other.handle_) { other.api_ = nullptr; }
    OpenKey& operator=(OpenKey&& other) noexcept;
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey() { release(); }

    RegistryApi& api() const { return *api_; }
    RegHandle handle() const { return handle_; }
    // Closes the handle now; a second call, or the destructor after it, does nothing.
    void release();

private:
    RegistryApi* api_;
    RegHandle handle_;
};

// A predefined root (never opened, never closed).
struct RegistryRoot {
    RegistryApi& api;
    RegHandle handle; // HKEY_LOCAL_MACHINE_ROOT or HKEY_CURRENT_USER_ROOT
};

// Opens `path` (one or more levels separated by '\') under a root or an open key, for
// reading in `view`; none when the key cannot be opened.
std::optional<OpenKey> open_key(const RegistryRoot& parent, std::string_view path, RegistryView view);
std::optional<OpenKey> open_key(const OpenKey& parent, std::string_view path, RegistryView view);

// The text of value `name`: REG_SZ, REG_EXPAND_SZ (not expanded) or REG_MULTI_SZ (strings
// one per line), trailing NULs removed; none when missing or of another type.
std::optional<std::string> read_string_value(const OpenKey& key, std::string_view name);
// The same text written into `text`, whose old content it replaces, for a caller that reads
// many values into one buffer; false when there is none (`text` is then left as it was).
bool read_string_value_into(const OpenKey& key, std::string_view name, std::string& text);

// The number of value `name`: REG_DWORD or REG_DWORD_BIG_ENDIAN of exactly four bytes;
// none when missing or of another type or size.
std::optional<std::uint32_t> read_u32_value(const OpenKey& key, std::string_view name);

// The decoding halves of the two reads above, given a value's type and raw bytes.
std::optional<std::string> decode_string_value(std::uint32_t type, std::string_view data);
std::optional<std::uint32_t> decode_u32_value(std::uint32_t type, std::string_view data);

// The names of the subkeys of a key, fetched one at a time in the registry's order. A name
// that is not valid UTF-16, or an index the registry fails on, is skipped.
class SubkeyNames {
public:
    explicit SubkeyNames(const OpenKey& key) : key_(key) {}
    // The next name; none when there are no more.
    std::optional<std::string> next();
    // The next name written into `name`, whose old content it replaces; false when there are no
    // more (`name` is then left as it was).
    bool next(std::string& name);

private:
    const OpenKey& key_;
    std::uint32_t index_ = 0;
};

inline SubkeyNames subkey_names(const OpenKey& key) { return SubkeyNames(key); }

// Closes `key` now.
inline void close_key(OpenKey& key) { key.release(); }
