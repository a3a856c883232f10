// The registry reading layer: views, the whole-value read loop, value decoding, subkey names.
#include "scan/registry.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "text/utf.hpp"

namespace {

std::uint32_t access_for(RegistryView view) {
    switch (view) {
    case RegistryView::Wow64_32: return REG_ACCESS_READ | REG_ACCESS_WOW64_32KEY;
    case RegistryView::Wow64_64: return REG_ACCESS_READ | REG_ACCESS_WOW64_64KEY;
    case RegistryView::Default: break;
    }
    return REG_ACCESS_READ;
}

// A key path or value name as UTF-16 ending in a NUL unit. The names the program asks for
// are short and ASCII, which are widened in place: a scan opens and queries thousands of
// times, and under Wine every allocation costs a trip through the process heap.
class WideName {
public:
    explicit WideName(std::string_view text) {
        bool ascii = text.size() < SHORT_UNITS;
        for (std::size_t i = 0; ascii && i < text.size(); ++i) ascii = static_cast<unsigned char>(text[i]) < 0x80;
        if (!ascii) {
            long_ = utf8_to_utf16(text);
            units_ = long_.c_str();
            return;
        }
        for (std::size_t i = 0; i < text.size(); ++i) short_[i] = static_cast<char16_t>(text[i]);
        short_[text.size()] = u'\0';
        units_ = short_.data();
    }
    WideName(const WideName&) = delete;
    WideName& operator=(const WideName&) = delete;
    const char16_t* c_str() const { return units_; }

private:
    static constexpr std::size_t SHORT_UNITS = 256;
    std::array<char16_t, SHORT_UNITS> short_;
    std::u16string long_;
    const char16_t* units_;
};

std::optional<OpenKey> open_under(RegistryApi& api, RegHandle parent, std::string_view path, RegistryView view) {
    WideName units(path);
    RegHandle handle = 0;
    if (api.open(parent, units.c_str(), access_for(view), handle) != REG_STATUS_SUCCESS) return std::nullopt;
    return OpenKey(api, handle);
}

// Most values fit in the first buffer, so a value costs one query; a larger one is read
// again into a buffer of the size the registry reported.
constexpr std::uint32_t FIRST_BUFFER_SIZE = 512;

// Calls `use(type, data)` with the value `name` of `key` read whole; false when it cannot
// be read. The data lives only during the call.
template <typename Use>
bool with_value(const OpenKey& key, std::string_view name, Use use) {
    WideName units(name);
    std::array<std::uint8_t, FIRST_BUFFER_SIZE> first;
    std::vector<std::uint8_t> larger;
    std::uint8_t* buffer = first.data();
    std::uint32_t capacity = FIRST_BUFFER_SIZE;
    for (;;) {
        std::uint32_t type = 0;
        std::uint32_t size = capacity;
        long status = key.api().query(key.handle(), units.c_str(), type, buffer, size);
        if (status == REG_STATUS_SUCCESS) {
            // A reported size beyond the buffer would be a broken registry; never read past it.
            if (size > capacity) return false;
            use(type, std::string_view(reinterpret_cast<const char*>(buffer), size));
            return true;
        }
        if (status != REG_STATUS_MORE_DATA) return false;
        // The value may have grown since the size was reported; the loop then goes round
        // again. Growing at least twofold keeps a registry that misreports sizes from
        // making this loop for ever.
        std::uint32_t wanted = size > capacity ? size : capacity * 2;
        if (wanted < capacity) return false; // beyond any registry value's size
        larger.resize(wanted);
        buffer = larger.data();
        capacity = wanted;
    }
}

// Key names are at most 255 units; this is room for any name with a wide margin.
constexpr std::uint32_t NAME_BUFFER_UNITS = 2048;

// An enumeration whose every index fails (the key was deleted, the handle went bad) would
// otherwise walk all four thousand million indexes; a run this long of failures ends it.
constexpr std::uint32_t MAX_FAILED_INDEXES_IN_A_ROW = 64;

// The text `decode_string_value` gives, written into `text`, whose buffer it reuses; false for
// none, `text` then left as it was.
bool decode_string_value_into(std::uint32_t type, std::string_view data, std::string& text) {
    if (type != REG_TYPE_SZ && type != REG_TYPE_EXPAND_SZ && type != REG_TYPE_MULTI_SZ) return false;
    std::size_t count = data.size() / 2; // an odd last byte is no unit
    // Trailing NUL units are the terminator and any padding; dropping them before the
    // conversion gives the same text as dropping the NUL characters after it.
    while (count > 0 && data[2 * count - 2] == '\0' && data[2 * count - 1] == '\0') --count;
    auto unit = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(data[2 * i]) |
                                     (static_cast<unsigned char>(data[2 * i + 1]) << 8));
    };
    std::size_t ascii_units = 0;
    while (ascii_units < count && unit(ascii_units) < 0x80) ++ascii_units;
    if (ascii_units == count) {
        // Most values are ASCII, whose UTF-8 is their low bytes: no UTF-16 copy is needed.
        text.resize(count);
        for (std::size_t i = 0; i < count; ++i) text[i] = static_cast<char>(unit(i));
    } else {
        std::u16string units(count, u'\0');
        for (std::size_t i = 0; i < count; ++i) units[i] = unit(i);
        text = utf16_to_utf8_lossy(units);
    }
    if (type == REG_TYPE_MULTI_SZ) {
        for (char& c : text) {
            if (c == '\0') c = '\n';
        }
    }
    return true;
}

} // namespace

OpenKey& OpenKey::operator=(OpenKey&& other) noexcept {
    if (this != &other) {
        release();
        api_ = other.api_;
        handle_ = other.handle_;
        other.api_ = nullptr;
    }
    return *this;
}

void OpenKey::release() {
    if (api_ != nullptr) {
        api_->close(handle_); // a failed close leaves nothing the program could do
        api_ = nullptr;
    }
}

std::optional<OpenKey> open_key(const RegistryRoot& parent, std::string_view path, RegistryView view) {
    return open_under(parent.api, parent.handle, path, view);
}

std::optional<OpenKey> open_key(const OpenKey& parent, std::string_view path, RegistryView view) {
    return open_under(parent.api(), parent.handle(), path, view);
}

std::optional<std::string> decode_string_value(std::uint32_t type, std::string_view data) {
    std::string text;
    if (!decode_string_value_into(type, data, text)) return std::nullopt;
    return text;
}

std::optional<std::uint32_t> decode_u32_value(std::uint32_t type, std::string_view data) {
    if (data.size() != 4) return std::nullopt;
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])); };
    if (type == REG_TYPE_DWORD) return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    if (type == REG_TYPE_DWORD_BIG_ENDIAN) return byte(3) | byte(2) << 8 | byte(1) << 16 | byte(0) << 24;
    return std::nullopt;
}

std::optional<std::string> read_string_value(const OpenKey& key, std::string_view name) {
    std::optional<std::string> result;
    with_value(key, name, [&](std::uint32_t type, std::string_view data) { result = decode_string_value(type, data); });
    return result;
}

bool read_string_value_into(const OpenKey& key, std::string_view name, std::string& text) {
    bool decoded = false;
    with_value(key, name, [&](std::uint32_t type, std::string_view data) {
        decoded = decode_string_value_into(type, data, text);
    });
    return decoded;
}

std::optional<std::uint32_t> read_u32_value(const OpenKey& key, std::string_view name) {
    std::optional<std::uint32_t> result;
    with_value(key, name, [&](std::uint32_t type, std::string_view data) { result = decode_u32_value(type, data); });
    return result;
}

std::optional<std::string> SubkeyNames::next() {
    std::string name;
    if (!next(name)) return std::nullopt;
    return name;
}

bool SubkeyNames::next(std::string& name) {
    std::array<char16_t, NAME_BUFFER_UNITS> units;
    std::uint32_t failed_in_a_row = 0;
    while (failed_in_a_row < MAX_FAILED_INDEXES_IN_A_ROW) {
        std::uint32_t length = NAME_BUFFER_UNITS;
        long status = key_.api().enum_subkey(key_.handle(), index_, units.data(), length);
        if (status == REG_STATUS_NO_MORE_ITEMS) return false;
        ++index_;
        if (index_ == 0) return false; // wrapped round: every index has been asked
        if (status != REG_STATUS_SUCCESS || length > NAME_BUFFER_UNITS) {
            ++failed_in_a_row;
            continue;
        }
        failed_in_a_row = 0;
        const std::u16string_view found(units.data(), length);
        if (std::all_of(found.begin(), found.end(), [](char16_t unit) { return unit < 0x80; })) {
            // Most names are ASCII, whose UTF-8 is their low bytes.
            name.resize(length);
            for (std::size_t i = 0; i < length; ++i) name[i] = static_cast<char>(found[i]);
            return true;
        }
        // A name that is not valid UTF-16 could not be opened again by its UTF-8 form.
        if (std::optional<std::string> text = utf16_to_utf8_strict(found)) {
            name = std::move(*text);
            return true;
        }
    }
    return false;
}
