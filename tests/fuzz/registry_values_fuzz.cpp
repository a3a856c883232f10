// Fuzzes the decoding of registry values: the first input byte chooses the value type, the
// rest are the value's raw bytes.
//
// Text values (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ, and no other type) give the UTF-16LE
// units as valid UTF-8 with unpaired surrogates as U+FFFD, no NUL at the end, and for
// REG_MULTI_SZ no NUL at all (each one a line feed). Numbers come only from REG_DWORD
// (little-endian) and REG_DWORD_BIG_ENDIAN of exactly four bytes. Read through the registry
// calls of an in-memory registry, whatever the size (the first buffer is 512 bytes), a value
// gives the same result, and every key opened is closed.
#include <cstring>
#include <string>

#include "fuzz_check.hpp"
#include "scan/registry.hpp"
#include "support/fake_registry.hpp"

namespace {

std::optional<std::string> expected_text(std::uint32_t type, std::string_view data) {
    if (type != REG_TYPE_SZ && type != REG_TYPE_EXPAND_SZ && type != REG_TYPE_MULTI_SZ) return std::nullopt;
    std::u16string units;
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        units += static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                       static_cast<unsigned>(static_cast<unsigned char>(data[i + 1])) << 8);
    }
    std::string text = ref::encode_utf8(ref::decode_utf16_lossy(units));
    while (!text.empty() && text.back() == '\0') text.pop_back();
    if (type == REG_TYPE_MULTI_SZ) {
        for (char& c : text) c = c == '\0' ? '\n' : c;
    }
    return text;
}

std::optional<std::uint32_t> expected_number(std::uint32_t type, std::string_view data) {
    if (data.size() != 4 || (type != REG_TYPE_DWORD && type != REG_TYPE_DWORD_BIG_ENDIAN)) return std::nullopt;
    unsigned char bytes[4];
    std::memcpy(bytes, data.data(), 4);
    if (type == REG_TYPE_DWORD_BIG_ENDIAN) {
        std::swap(bytes[0], bytes[3]);
        std::swap(bytes[1], bytes[2]);
    }
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value * 256 + bytes[i];
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Mostly the twelve types Windows defines, sometimes any number.
    const std::uint32_t type = data[0] < 0xF0 ? data[0] % 12u : data[0];
    const std::string_view bytes = fuzz_text(data + 1, size - 1);

    const std::optional<std::string> text = decode_string_value(type, bytes);
    const bool text_type = type == REG_TYPE_SZ || type == REG_TYPE_EXPAND_SZ || type == REG_TYPE_MULTI_SZ;
    FUZZ_CHECK(text.has_value() == text_type, "only the three string types give text, and they always do");
    if (text) {
        FUZZ_CHECK(ref::valid_utf8(*text), "a text value is valid UTF-8");
        FUZZ_CHECK(text->empty() || text->back() != '\0', "a text value has no NUL at its end");
        if (type == REG_TYPE_MULTI_SZ) {
            FUZZ_CHECK(text->find('\0') == std::string::npos, "REG_MULTI_SZ text holds no NUL");
        }
        FUZZ_CHECK(*text == *expected_text(type, bytes), "the text is the UTF-16LE units decoded, NULs handled");
    }

    const std::optional<std::uint32_t> number = decode_u32_value(type, bytes);
    FUZZ_CHECK(number.has_value() ==
                   (bytes.size() == 4 && (type == REG_TYPE_DWORD || type == REG_TYPE_DWORD_BIG_ENDIAN)),
               "a number comes only from a four-byte REG_DWORD or REG_DWORD_BIG_ENDIAN");
    FUZZ_CHECK(number == expected_number(type, bytes), "the number is read in the type's byte order");

    static FakeRegistry registry;
    registry.set_raw(FakeRegistry::Tree::CurrentUser, "Software\\Fuzz", "Value", type, std::string(bytes));
    {
        std::optional<OpenKey> key =
            open_key(RegistryRoot{registry, HKEY_CURRENT_USER_ROOT}, "Software\\Fuzz", RegistryView::Default);
        FUZZ_CHECK(key.has_value(), "the key opens");
        FUZZ_CHECK(read_string_value(*key, "Value") == text,
                   "reading the text gives the decoded text, whatever its size");
        FUZZ_CHECK(read_u32_value(*key, "Value") == number, "reading the number gives the decoded number");
        FUZZ_CHECK(!read_string_value(*key, "Missing") && !read_u32_value(*key, "Missing"), "a missing value fails");
        close_key(*key);
    }
    FUZZ_CHECK(registry.open_handles() == 0, "every key opened is closed");
    return 0;
}
