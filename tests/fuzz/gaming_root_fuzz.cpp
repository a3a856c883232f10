// Fuzzes the reader of a drive's .GamingRoot, the file that names its Xbox library folders.
//
// Whatever the bytes, the names are those of a plain reference written here: split the units
// after the header at their NUL units, take the first count of the pieces that end in a NUL,
// drop leading '\' and '/', and leave out what is then empty or holds an unpaired surrogate.
// What is read is bounded by the file: at most one name per four bytes after the header and
// at most one and a half bytes of UTF-8 per byte. Each name is non-empty valid UTF-8 without a
// NUL or a leading separator. The names written back out under their own count read back the
// same; and the names read with the largest count, or with more bytes at the end, begin with
// the same names.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.hpp"
#include "scan/xbox.hpp"

namespace {

std::uint32_t le32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return value;
}

std::string with_count(std::string_view bytes, std::uint32_t count) {
    std::string out(bytes.substr(0, 4));
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(count >> shift & 0xFF);
    out += bytes.substr(8);
    return out;
}

// The names, plainly: every unit first, then the pieces between NULs.
std::vector<std::string> reference(std::string_view bytes) {
    if (bytes.size() < 8 || bytes.substr(0, 4) != "RGBX") return {};
    const std::uint64_t count = le32(bytes, 4);
    std::u16string units;
    for (std::size_t i = 8; i + 1 < bytes.size(); i += 2) {
        units +=
            static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    std::vector<std::u16string> pieces;
    std::u16string piece;
    for (char16_t unit : units) {
        if (unit == 0) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += unit;
        }
    }
    // What is left in `piece` had no NUL: it is no name.
    std::vector<std::string> names;
    for (std::size_t i = 0; i < pieces.size() && i < count; ++i) {
        std::u16string_view name = pieces[i];
        while (!name.empty() && (name[0] == u'\\' || name[0] == u'/')) name.remove_prefix(1);
        std::size_t unpaired = 0;
        const std::vector<char32_t> scalars = ref::decode_utf16_lossy(name, &unpaired);
        if (name.empty() || unpaired > 0) continue;
        names.push_back(ref::encode_utf8(scalars));
    }
    return names;
}

// `names` as a .GamingRoot of exactly that many names.
std::string written(const std::vector<std::string>& names) {
    std::string out = with_count("RGBX....", static_cast<std::uint32_t>(names.size()));
    for (const std::string& name : names) {
        const std::optional<std::vector<char32_t>> scalars = ref::decode_utf8(name);
        FUZZ_CHECK(scalars.has_value(), "a name is valid UTF-8");
        out += ref::encode_utf16(*scalars, true);
        out += std::string(2, '\0');
    }
    return out;
}

bool is_prefix(const std::vector<std::string>& shorter, const std::vector<std::string>& longer) {
    if (shorter.size() > longer.size()) return false;
    for (std::size_t i = 0; i < shorter.size(); ++i) {
        if (shorter[i] != longer[i]) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz_text(data, size);
    const std::vector<std::string> names = read_gaming_root(bytes);

    FUZZ_CHECK(names == reference(bytes), "the names are the reference's");
    const std::size_t body = size < 8 ? 0 : size - 8;
    FUZZ_CHECK(names.size() <= body / 4, "at most one name per four bytes");
    std::size_t kept = 0;
    for (const std::string& name : names) {
        FUZZ_CHECK(!name.empty(), "no name is empty");
        FUZZ_CHECK(ref::valid_utf8(name), "a name is valid UTF-8");
        FUZZ_CHECK(name.find('\0') == std::string::npos, "no name holds a NUL");
        FUZZ_CHECK(name[0] != '\\' && name[0] != '/', "no name starts with a separator");
        kept += name.size();
    }
    FUZZ_CHECK(kept <= body / 2 * 3, "what is kept is bounded by the file");
    if (size < 8 || bytes.substr(0, 4) != "RGBX") {
        FUZZ_CHECK(names.empty(), "no magic, no names");
        return 0;
    }

    FUZZ_CHECK(read_gaming_root(written(names)) == names, "written back out, the names read back the same");
    const std::vector<std::string> all = read_gaming_root(with_count(bytes, 0xFFFFFFFF));
    FUZZ_CHECK(is_prefix(names, all), "the largest count reads the same names and perhaps more");
    FUZZ_CHECK(read_gaming_root(with_count(bytes, 0)).empty(), "count 0 reads none");
    FUZZ_CHECK(is_prefix(names, read_gaming_root(std::string(bytes) + std::string(bytes))),
               "bytes added at the end neither change nor take away a name");
    return 0;
}
