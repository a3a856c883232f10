// Tests of the registry reading layer over the in-memory registry.
#include "scan/registry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fake_registry.hpp"
#include "support/fakes.hpp"

namespace {

using Tree = FakeRegistry::Tree;
using namespace std::string_literals;

// `units` as little-endian bytes, exactly as given (no terminator added).
std::string le_bytes(std::u16string_view units) {
    std::string bytes;
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::vector<std::string> all_names(const OpenKey& key) {
    std::vector<std::string> names;
    SubkeyNames names_of_key = subkey_names(key);
    while (auto name = names_of_key.next()) names.push_back(*name);
    return names;
}

TEST(RegistryDecode, StringValues) {
    struct Case {
        const char* what;
        std::uint32_t type;
        std::string data;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"terminated", REG_TYPE_SZ, le_bytes(u"abc\0"s), "abc"},
        {"unterminated", REG_TYPE_SZ, le_bytes(u"abc"), "abc"},
        {"several terminators", REG_TYPE_SZ, le_bytes(u"abc\0\0\0"s), "abc"},
        {"NUL inside kept", REG_TYPE_SZ, le_bytes(u"a\0b\0"s), "a\0b"s},
        {"empty", REG_TYPE_SZ, "", ""},
        {"only NULs", REG_TYPE_SZ, le_bytes(u"\0\0"s), ""},
        {"odd last byte ignored", REG_TYPE_SZ, le_bytes(u"ab") + "x", "ab"},
        {"odd byte after terminator", REG_TYPE_SZ, le_bytes(u"ab\0"s) + "x", "ab"},
        {"non-ASCII and a pair", REG_TYPE_SZ, le_bytes(u"Ü\U0001F3AE\0"s), "\xC3\x9C\xF0\x9F\x8E\xAE"},
        {"unpaired surrogate", REG_TYPE_SZ, le_bytes(u"a\xD800" u"b"), "a\xEF\xBF\xBD" "b"},
        {"lone low surrogate at end", REG_TYPE_SZ, le_bytes(u"a\xDC00\0"s), "a\xEF\xBF\xBD"},
        {"expand not expanded", REG_TYPE_EXPAND_SZ, le_bytes(u"%ProgramFiles%\\X\0"s), "%ProgramFiles%\\X"},
        {"multi", REG_TYPE_MULTI_SZ, le_bytes(u"a\0b\0\0"s), "a\nb"},
        {"multi with an empty string", REG_TYPE_MULTI_SZ, le_bytes(u"a\0\0b\0\0"s), "a\n\nb"},
        {"multi empty", REG_TYPE_MULTI_SZ, le_bytes(u"\0"s), ""},
        {"dword is no string", REG_TYPE_DWORD, "\x01\0\0\0"s, std::nullopt},
        {"binary is no string", REG_TYPE_BINARY, le_bytes(u"abc\0"s), std::nullopt},
        {"none type is no string", 0, le_bytes(u"abc\0"s), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode_string_value(c.type, c.data), c.expected);
    }
}

TEST(RegistryDecode, NumberValues) {
    struct Case {
        const char* what;
        std::uint32_t type;
        std::string data;
        std::optional<std::uint32_t> expected;
    };
    const Case cases[] = {
        {"dword one", REG_TYPE_DWORD, "\x01\0\0\0"s, 1},
        {"dword little-endian", REG_TYPE_DWORD, "\x78\x56\x34\x12", 0x12345678},
        {"dword largest", REG_TYPE_DWORD, "\xFF\xFF\xFF\xFF", 0xFFFFFFFF},
        {"big-endian one", REG_TYPE_DWORD_BIG_ENDIAN, "\0\0\0\x01"s, 1},
        {"big-endian order", REG_TYPE_DWORD_BIG_ENDIAN, "\x12\x34\x56\x78", 0x12345678},
        {"dword of three bytes", REG_TYPE_DWORD, "\x01\0\0"s, std::nullopt},
        {"dword of five bytes", REG_TYPE_DWORD, "\x01\0\0\0\0"s, std::nullopt},
        {"dword empty", REG_TYPE_DWORD, "", std::nullopt},
        {"big-endian of eight bytes", REG_TYPE_DWORD_BIG_ENDIAN, "\0\0\0\0\0\0\0\x01"s, std::nullopt},
        {"qword", REG_TYPE_QWORD, "\x01\0\0\0\0\0\0\0"s, std::nullopt},
        {"four binary bytes", REG_TYPE_BINARY, "\x01\0\0\0"s, std::nullopt},
        {"string holding 1", REG_TYPE_SZ, le_bytes(u"1\0"s), std::nullopt},
        {"four-byte string", REG_TYPE_SZ, "1\0\0\0"s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode_u32_value(c.type, c.data), c.expected);
    }
}

TEST(RegistryRead, ValuesThroughTheCalls) {
    FakeRegistry registry;
    std::string long_text(5000, 'x');
    long_text += "\xC3\xA9nd";
    registry.set_string(Tree::CurrentUser, "Software\\Test", "Short", "value");
    registry.set_string(Tree::CurrentUser, "Software\\Test", "Long", long_text);
    registry.set_string(Tree::CurrentUser, "Software\\Test", "Caf\xC3\xA9", "named");
    registry.set_dword(Tree::CurrentUser, "Software\\Test", "Number", 42);
    registry.fail_query(Tree::CurrentUser, "Software\\Test", "Denied");
    {
        auto key = open_key(RegistryRoot{registry, HKEY_CURRENT_USER_ROOT}, "Software\\Test", RegistryView::Default);
        ASSERT_TRUE(key.has_value());

        registry.queries = 0;
        EXPECT_EQ(read_string_value(*key, "Short"), "value");
        EXPECT_EQ(registry.queries, 1) << "a small value takes one query";

        registry.queries = 0;
        EXPECT_EQ(read_string_value(*key, "Long"), long_text);
        EXPECT_EQ(registry.queries, 2) << "a large value is read again at the reported size";

        EXPECT_EQ(read_string_value(*key, "Caf\xC3\xA9"), "named");
        EXPECT_EQ(read_u32_value(*key, "Number"), 42u);
        EXPECT_EQ(read_string_value(*key, "Number"), std::nullopt);
        EXPECT_EQ(read_u32_value(*key, "Short"), std::nullopt);
        EXPECT_EQ(read_string_value(*key, "Missing"), std::nullopt);
        EXPECT_EQ(read_u32_value(*key, "Missing"), std::nullopt);
        EXPECT_EQ(read_string_value(*key, "Denied"), std::nullopt);
    }
    EXPECT_EQ(registry.open_handles(), 0);
    EXPECT_EQ(registry.bad_closes, 0);
}

// A value that grows twice between the calls that size it: the read goes on until it fits.
class GrowingValue : public EmptyRegistry {
public:
    long open(RegHandle, const char16_t*, std::uint32_t, RegHandle& result) override {
        result = 7;
        return REG_STATUS_SUCCESS;
    }
    long query(RegHandle, const char16_t*, std::uint32_t& type, std::uint8_t* data, std::uint32_t& size) override {
        ++calls;
        type = REG_TYPE_SZ;
        std::string bytes = le_bytes(std::u16string(static_cast<std::size_t>(std::min(calls, 3)) * 1000, u'y'));
        auto needed = static_cast<std::uint32_t>(bytes.size());
        if (size < needed) {
            size = needed;
            return REG_STATUS_MORE_DATA;
        }
        std::copy(bytes.begin(), bytes.end(), data);
        size = needed;
        return REG_STATUS_SUCCESS;
    }
    int calls = 0;
};

TEST(RegistryRead, ValueGrowingBetweenCalls) {
    GrowingValue registry;
    auto key = open_key(RegistryRoot{registry, HKEY_CURRENT_USER_ROOT}, "K", RegistryView::Default);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(read_string_value(*key, "V"), std::string(3000, 'y'));
}

TEST(RegistryOpen, ViewsAndAccess) {
    FakeRegistry registry;
    registry.add_key(Tree::Machine32, "SOFTWARE\\GOG.com\\Games");
    registry.add_key(Tree::Machine64, "SOFTWARE\\Only64");
    registry.add_key(Tree::CurrentUser, "Software\\User");
    RegistryRoot machine{registry, HKEY_LOCAL_MACHINE_ROOT};
    RegistryRoot user{registry, HKEY_CURRENT_USER_ROOT};

    struct Case {
        const RegistryRoot& root;
        const char* path;
        RegistryView view;
        bool opens;
        std::uint32_t access;
    };
    const Case cases[] = {
        {machine, "SOFTWARE\\GOG.com\\Games", RegistryView::Wow64_32, true, 0x20019 | 0x0200},
        {machine, "SOFTWARE\\GOG.com\\Games", RegistryView::Wow64_64, false, 0x20019 | 0x0100},
        {machine, "SOFTWARE\\GOG.com\\Games", RegistryView::Default, false, 0x20019},
        {machine, "SOFTWARE\\Only64", RegistryView::Default, true, 0x20019},
        {machine, "SOFTWARE\\Only64", RegistryView::Wow64_64, true, 0x20019 | 0x0100},
        {machine, "SOFTWARE\\Only64", RegistryView::Wow64_32, false, 0x20019 | 0x0200},
        {user, "Software\\User", RegistryView::Default, true, 0x20019},
        {user, "Software\\Missing", RegistryView::Default, false, 0x20019},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " view " + std::to_string(static_cast<int>(c.view)));
        registry.open_access.clear();
        EXPECT_EQ(open_key(c.root, c.path, c.view).has_value(), c.opens);
        EXPECT_EQ(registry.open_access, std::vector<std::uint32_t>{c.access});
    }
    EXPECT_EQ(registry.open_handles(), 0);
    EXPECT_EQ(registry.bad_closes, 0);
}

TEST(RegistryOpen, RelativeDeniedAndNonAsciiPaths) {
    FakeRegistry registry;
    registry.set_string(Tree::Machine32, "SOFTWARE\\Vendor\\Spi\xC3\xA9l \xE2\x98\xBE", "Name", "found");
    registry.deny_open(Tree::CurrentUser, "Software\\Locked");
    {
        auto vendor = open_key(RegistryRoot{registry, HKEY_LOCAL_MACHINE_ROOT}, "SOFTWARE\\Vendor",
                               RegistryView::Wow64_32);
        ASSERT_TRUE(vendor.has_value());
        auto game = open_key(*vendor, "Spi\xC3\xA9l \xE2\x98\xBE", RegistryView::Wow64_32);
        ASSERT_TRUE(game.has_value());
        EXPECT_EQ(read_string_value(*game, "Name"), "found");
        EXPECT_FALSE(open_key(*vendor, "Spiel", RegistryView::Wow64_32).has_value());
        EXPECT_FALSE(open_key(RegistryRoot{registry, HKEY_CURRENT_USER_ROOT}, "Software\\Locked",
                              RegistryView::Default)
                         .has_value());
        EXPECT_EQ(registry.open_handles(), 2);
    }
    EXPECT_EQ(registry.open_handles(), 0);
    EXPECT_EQ(registry.bad_closes, 0);
}

// Paths and value names of any length reach the registry whole, whether they fit the short
// buffer or not.
TEST(RegistryOpen, LongPathsAndValueNames) {
    for (std::size_t length : {255u, 256u, 300u, 2000u}) {
        SCOPED_TRACE(length);
        FakeRegistry registry;
        const std::string path(length, 'k');
        const std::string name(length, 'v');
        registry.set_string(Tree::CurrentUser, path, name, "found");
        auto key = open_key(RegistryRoot{registry, HKEY_CURRENT_USER_ROOT}, path, RegistryView::Default);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(read_string_value(*key, name), "found");
        EXPECT_FALSE(read_string_value(*key, name.substr(1)).has_value());
        EXPECT_FALSE(open_key(RegistryRoot{registry, HKEY_CURRENT_USER_ROOT}, path + "k", RegistryView::Default)
                         .has_value());
    }
}

TEST(RegistryOpen, KeyIsClosedExactlyOnce) {
    FakeRegistry registry;
    registry.add_key(Tree::CurrentUser, "A");
    registry.add_key(Tree::CurrentUser, "B");
    RegistryRoot user{registry, HKEY_CURRENT_USER_ROOT};
    {
        auto a = open_key(user, "A", RegistryView::Default);
        auto b = open_key(user, "B", RegistryView::Default);
        ASSERT_TRUE(a && b);
        close_key(*a);
        close_key(*a); // a second close does nothing
        EXPECT_EQ(registry.open_handles(), 1);

        OpenKey moved = std::move(*b);
        EXPECT_EQ(registry.open_handles(), 1);
        auto c = open_key(user, "A", RegistryView::Default);
        ASSERT_TRUE(c);
        moved = std::move(*c); // the key it held is closed
        EXPECT_EQ(registry.open_handles(), 1);
    }
    EXPECT_EQ(registry.open_handles(), 0);
    EXPECT_EQ(registry.closes, 3);
    EXPECT_EQ(registry.bad_closes, 0);
}

TEST(RegistrySubkeys, NamesInRegistryOrderWithSkips) {
    FakeRegistry registry;
    for (const char* name : {"beta", "Alpha", "gamma_2", "gammaB", "GAMMA", "\xC3\x89t\xC3\xA9", "Delta"}) {
        registry.add_key(Tree::Machine64, std::string("SOFTWARE\\List\\") + name);
    }
    registry.add_key_utf16(Tree::Machine64, "SOFTWARE\\List", u"Bad\xD800");
    registry.add_key(Tree::Machine64, "SOFTWARE\\Empty");
    registry.add_key(Tree::Machine64, "SOFTWARE\\Failing\\One");
    registry.add_key(Tree::Machine64, "SOFTWARE\\Failing\\Two");
    registry.add_key(Tree::Machine64, "SOFTWARE\\Failing\\Three");
    registry.fail_enum(Tree::Machine64, "SOFTWARE\\Failing", 1);
    RegistryRoot machine{registry, HKEY_LOCAL_MACHINE_ROOT};
    {
        auto list = open_key(machine, "SOFTWARE\\List", RegistryView::Default);
        ASSERT_TRUE(list);
        // Sorted by upper-case form, as Windows does: '_' after the letters. The name with
        // the unpaired surrogate (sorted between Alpha and beta) is left out.
        std::vector<std::string> expected = {"Alpha", "beta", "Delta", "GAMMA", "gammaB", "gamma_2",
                                             "\xC3\x89t\xC3\xA9"};
        EXPECT_EQ(all_names(*list), expected);

        auto empty = open_key(machine, "SOFTWARE\\Empty", RegistryView::Default);
        ASSERT_TRUE(empty);
        EXPECT_TRUE(all_names(*empty).empty());

        auto failing = open_key(machine, "SOFTWARE\\Failing", RegistryView::Default);
        ASSERT_TRUE(failing);
        EXPECT_EQ(all_names(*failing), (std::vector<std::string>{"One", "Two"}));
    }
    EXPECT_EQ(registry.open_handles(), 0);
    EXPECT_EQ(registry.bad_closes, 0);
}

// Every index fails, as for a key deleted while it is listed.
class EveryIndexFails : public EmptyRegistry {
public:
    long enum_subkey(RegHandle, std::uint32_t, char16_t*, std::uint32_t&) override {
        ++calls;
        return 1018; // ERROR_KEY_DELETED
    }
    long calls = 0;
};

TEST(RegistrySubkeys, EndsWhenEveryIndexFails) {
    EveryIndexFails registry;
    OpenKey key(registry, 7);
    EXPECT_TRUE(all_names(key).empty());
    EXPECT_LT(registry.calls, 1000);
}

} // namespace
