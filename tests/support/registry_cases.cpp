// The registry case tables and the checks that read them back through the registry layer.
#include "support/registry_cases.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "scan/registry.hpp"

namespace {

using namespace std::string_literals;

// The writer's registry calls, watched: the handles open, every close that failed or was
// given a root, the access mask of every open, and how many queries were made.
class WatchedRegistry : public RegistryApi {
public:
    explicit WatchedRegistry(RegistryApi& real) : real_(real) {}

    long open(RegHandle parent, const char16_t* path, std::uint32_t access, RegHandle& result) override {
        accesses.push_back(access);
        long status = real_.open(parent, path, access, result);
        if (status == REG_STATUS_SUCCESS) ++open_handles;
        return status;
    }
    long query(RegHandle key, const char16_t* name, std::uint32_t& type, std::uint8_t* data,
               std::uint32_t& size) override {
        ++queries;
        return real_.query(key, name, type, data, size);
    }
    long enum_subkey(RegHandle key, std::uint32_t index, char16_t* name, std::uint32_t& length) override {
        return real_.enum_subkey(key, index, name, length);
    }
    long close(RegHandle key) override {
        if (key == HKEY_CURRENT_USER_ROOT || key == HKEY_LOCAL_MACHINE_ROOT) ++closed_roots;
        long status = real_.close(key);
        if (status == REG_STATUS_SUCCESS) {
            --open_handles;
        } else {
            failed_closes.push_back(status);
        }
        return status;
    }

    // Checks that the layer left nothing open and closed only what it had opened.
    void expect_all_closed() const {
        EXPECT_EQ(open_handles, 0) << "every key the layer opened is closed";
        EXPECT_EQ(closed_roots, 0) << "a root is never closed";
        EXPECT_TRUE(failed_closes.empty()) << "a close was given a handle that is not open";
    }

    int open_handles = 0;
    int closed_roots = 0;
    std::vector<long> failed_closes;
    std::vector<std::uint32_t> accesses;
    int queries = 0;

private:
    RegistryApi& real_;
};

// Whether the fixture was written: a failed write has been reported, and under a registry
// where HKLM cannot be written the writer has skipped the test.
bool fixture_written() { return !::testing::Test::HasFatalFailure() && !::testing::Test::IsSkipped(); }

std::string below(const std::string& base, std::string_view path) {
    return path.empty() ? base : base + "\\" + std::string(path);
}

std::vector<std::string> all_names(const OpenKey& key) {
    std::vector<std::string> names;
    SubkeyNames names_of_key = subkey_names(key);
    while (auto name = names_of_key.next()) {
        names.push_back(*name);
        if (names.size() > 1000) break;
    }
    return names;
}

constexpr std::uint32_t READ = REG_ACCESS_READ;
constexpr std::uint32_t READ_32 = REG_ACCESS_READ | REG_ACCESS_WOW64_32KEY;
constexpr std::uint32_t READ_64 = REG_ACCESS_READ | REG_ACCESS_WOW64_64KEY;

// A text of `length` UTF-16 units, letters with a U+263E every hundredth unit, as the
// registry stores it (with a NUL unit when `terminated`) and as the layer must give it.
std::pair<std::string, std::string> long_text(std::size_t length, bool terminated) {
    std::u16string units;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        if (i % 100 == 99) {
            units += u'\u263E';
            text += "\xE2\x98\xBE";
        } else {
            units += static_cast<char16_t>(u'a' + i % 26);
            text += static_cast<char>('a' + i % 26);
        }
    }
    if (terminated) units += u'\0';
    return {utf16le(units), text};
}

// Values of every type and shape, each read both as text and as a number. The first query
// has a buffer of 512 bytes; a larger value takes a second one.
void value_cases(RegistryCaseWriter& writer) {
    struct Case {
        std::string name;                  // the value's name, which also says what the row is about
        std::optional<std::uint32_t> type; // none: no such value
        std::string bytes;
        std::optional<std::string> text;
        std::optional<std::uint32_t> number;
        int queries = 1; // by each of the two reads
    };
    auto [fills_bytes, fills_text] = long_text(255, true);
    auto [exact_bytes, exact_text] = long_text(256, false);
    auto [over_bytes, over_text] = long_text(256, true);
    auto [far_bytes, far_text] = long_text(20000, true);
    const std::optional<std::string> no_text;
    const std::optional<std::uint32_t> no_number;
    const Case cases[] = {
        // Text: trailing NULs dropped, others kept
        {"terminated", REG_TYPE_SZ, utf16le(u"abc\0"s), "abc", no_number},
        {"unterminated", REG_TYPE_SZ, utf16le(u"abc"), "abc", no_number},
        {"several terminators", REG_TYPE_SZ, utf16le(u"abc\0\0\0"s), "abc", no_number},
        {"NUL inside kept", REG_TYPE_SZ, utf16le(u"a\0b\0"s), "a\0b"s, no_number},
        {"NUL inside and several at the end", REG_TYPE_SZ, utf16le(u"a\0b\0\0"s), "a\0b"s, no_number},
        {"empty", REG_TYPE_SZ, "", "", no_number},
        {"only NULs", REG_TYPE_SZ, utf16le(u"\0\0"s), "", no_number},
        {"odd last byte ignored", REG_TYPE_SZ, utf16le(u"ab") + "x", "ab", no_number},
        {"odd byte after the terminator", REG_TYPE_SZ, utf16le(u"ab\0"s) + "x", "ab", no_number},
        // Text: UTF-16 to UTF-8
        {"non-ASCII and a pair", REG_TYPE_SZ, utf16le(u"\u00DC\U0001F3AE\0"s), "\xC3\x9C\xF0\x9F\x8E\xAE", no_number},
        {"unpaired surrogate", REG_TYPE_SZ,
         utf16le(u"a\xD800"
                 u"b"),
         "a\xEF\xBF\xBD"
         "b",
         no_number},
        {"lone low surrogate at the end", REG_TYPE_SZ, utf16le(u"a\xDC00\0"s), "a\xEF\xBF\xBD", no_number},
        {"Nom \xC3\xA9 \xE2\x98\xBE", REG_TYPE_SZ, utf16le(u"Valeur \u00C4 \U0001F3AE\0"s),
         "Valeur \xC3\x84 \xF0\x9F\x8E\xAE", no_number},
        // Text: the other string types
        {"expand not expanded", REG_TYPE_EXPAND_SZ, utf16le(u"%ProgramFiles%\\X\0"s), "%ProgramFiles%\\X", no_number},
        {"multi", REG_TYPE_MULTI_SZ, utf16le(u"a\0b\0\0"s), "a\nb", no_number},
        {"multi with an empty string", REG_TYPE_MULTI_SZ, utf16le(u"a\0\0b\0\0"s), "a\n\nb", no_number},
        {"multi empty", REG_TYPE_MULTI_SZ, utf16le(u"\0"s), "", no_number},
        // Text: the first buffer and beyond
        {"255 units and a NUL fill the first buffer", REG_TYPE_SZ, fills_bytes, fills_text, no_number},
        {"256 units without a NUL fill it too", REG_TYPE_SZ, exact_bytes, exact_text, no_number},
        {"256 units and a NUL are read again", REG_TYPE_SZ, over_bytes, over_text, no_number, 2},
        {"20000 units", REG_TYPE_SZ, far_bytes, far_text, no_number, 2},
        // Numbers: four bytes, either order
        {"dword one", REG_TYPE_DWORD, "\x01\0\0\0"s, no_text, 1},
        {"dword little-endian", REG_TYPE_DWORD, "\x78\x56\x34\x12", no_text, 0x12345678},
        {"dword largest", REG_TYPE_DWORD, "\xFF\xFF\xFF\xFF", no_text, 0xFFFFFFFF},
        {"big-endian one", REG_TYPE_DWORD_BIG_ENDIAN, "\0\0\0\x01"s, no_text, 1},
        {"big-endian order", REG_TYPE_DWORD_BIG_ENDIAN, "\x12\x34\x56\x78", no_text, 0x12345678},
        // Numbers: wrong sizes and types
        {"dword of two bytes", REG_TYPE_DWORD, "\x01\0"s, no_text, no_number},
        {"dword of three bytes", REG_TYPE_DWORD, "\x01\0\0"s, no_text, no_number},
        {"dword of five bytes", REG_TYPE_DWORD, "\x01\0\0\0\0"s, no_text, no_number},
        {"dword empty", REG_TYPE_DWORD, "", no_text, no_number},
        {"big-endian of eight bytes", REG_TYPE_DWORD_BIG_ENDIAN, "\0\0\0\0\0\0\0\x01"s, no_text, no_number},
        {"qword", REG_TYPE_QWORD, "\x01\0\0\0\0\0\0\0"s, no_text, no_number},
        {"binary of three bytes", REG_TYPE_BINARY, "\x01\0\0"s, no_text, no_number},
        {"binary of four bytes", REG_TYPE_BINARY, "\x01\0\0\0"s, no_text, no_number},
        {"binary holding a text", REG_TYPE_BINARY, utf16le(u"abc\0"s), no_text, no_number},
        {"REG_NONE holding a text", 0, utf16le(u"abc\0"s), no_text, no_number},
        {"string of four bytes holding 1", REG_TYPE_SZ, "1\0\0\0"s, "1", no_number},
        // Absent
        {"missing", std::nullopt, "", no_text, no_number},
    };
    for (const Case& c : cases) {
        if (c.type) writer.set_value(CaseTree::CurrentUser, "values", c.name, *c.type, c.bytes);
    }
    writer.add_key(CaseTree::CurrentUser, "values");
    if (!fixture_written()) return;

    WatchedRegistry registry(writer.api());
    {
        auto key = open_key(RegistryRoot{registry, HKEY_CURRENT_USER_ROOT},
                            below(writer.base(CaseTree::CurrentUser), "values"), RegistryView::Default);
        ASSERT_TRUE(key.has_value());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            registry.queries = 0;
            std::optional<std::string> text = read_string_value(*key, c.name);
            // Compared as a flag and sizes first, so that a long text that differs does not
            // print twice twenty thousand units.
            ASSERT_EQ(text.has_value(), c.text.has_value());
            if (text) {
                EXPECT_EQ(text->size(), c.text->size());
                EXPECT_TRUE(*text == *c.text) << (text->size() < 100 ? *text : "(long)");
            }
            EXPECT_EQ(registry.queries, c.queries) << "queries of the text read";
            registry.queries = 0;
            EXPECT_EQ(read_u32_value(*key, c.name), c.number);
            EXPECT_EQ(registry.queries, c.queries) << "queries of the number read";
        }
        EXPECT_EQ(read_string_value(*key, "TERMINATED"), "abc") << "value names ignore ASCII case";
    }
    registry.expect_all_closed();
}

// Opening keys: missing ones, ASCII case, non-ASCII names, the 32-bit and 64-bit views of
// HKLM\SOFTWARE (written by their literal 64-bit paths, WOW6432Node for the 32-bit view),
// and what each key holds: its "Which" value and its subkeys, each of which opens again by
// the name the listing gave, in the same view.
void key_cases(RegistryCaseWriter& writer) {
    const CaseTree user = CaseTree::CurrentUser;
    writer.set_value(user, "present", "Which", REG_TYPE_SZ, utf16le(u"present\0"s));
    writer.add_key(user, "present\\Child");
    writer.set_value(user, "Vendor\\Spi\xC3\xA9l \xE2\x98\xBE", "Which", REG_TYPE_SZ, utf16le(u"Spi\u00E9l\0"s));
    writer.add_key(user, "Jeux \xC3\xA9 \xE2\x98\xBE");
    writer.add_key(user, "\xF0\x9F\x8E\xAE Spiel");
    writer.set_value(CaseTree::Machine32, "Written32", "Which", REG_TYPE_SZ, utf16le(u"32-bit\0"s));
    writer.add_key(CaseTree::Machine32, "Written32\\Child");
    writer.set_value(CaseTree::Machine64, "Written64", "Which", REG_TYPE_SZ, utf16le(u"64-bit\0"s));
    writer.add_key(CaseTree::Machine64, "Written64\\Child");
    if (!fixture_written()) return;

    enum From { Root, Base }; // the path from the root, or from the test's key opened first
    struct Case {
        bool machine; // under HKLM, else HKCU
        From from;
        const char* path;
        RegistryView view;
        std::uint32_t access; // of the open call that opens `path`
        bool opens;
        std::optional<std::string> which;
        std::vector<std::string> subkeys;
    };
    const auto none = std::nullopt;
    const std::vector<std::string> no_subkeys;
    const Case cases[] = {
        // Present and missing keys
        {false,
         Root,
         "",
         RegistryView::Default,
         READ,
         true,
         none,
         {"Jeux \xC3\xA9 \xE2\x98\xBE", "present", "Vendor", "\xF0\x9F\x8E\xAE Spiel"}},
        {false, Root, "present", RegistryView::Default, READ, true, "present", {"Child"}},
        {false, Root, "PRESENT", RegistryView::Default, READ, true, "present", {"Child"}},
        {false, Base, "present\\Child", RegistryView::Default, READ, true, none, no_subkeys},
        {false, Root, "absent", RegistryView::Default, READ, false, none, no_subkeys},
        {false, Base, "absent", RegistryView::Default, READ, false, none, no_subkeys},
        {false, Root, "present\\deeper", RegistryView::Default, READ, false, none, no_subkeys},
        {false, Base, "present\\deeper", RegistryView::Default, READ, false, none, no_subkeys},
        // HKCU has no views
        {false, Root, "present", RegistryView::Wow64_32, READ_32, true, "present", {"Child"}},
        {false, Root, "present", RegistryView::Wow64_64, READ_64, true, "present", {"Child"}},
        // Non-ASCII names
        {false, Root, "Vendor", RegistryView::Default, READ, true, none, {"Spi\xC3\xA9l \xE2\x98\xBE"}},
        {false, Root, "Vendor\\Spi\xC3\xA9l \xE2\x98\xBE", RegistryView::Default, READ, true, "Spi\xC3\xA9l",
         no_subkeys},
        {false, Base, "Vendor\\Spi\xC3\xA9l \xE2\x98\xBE", RegistryView::Default, READ, true, "Spi\xC3\xA9l",
         no_subkeys},
        {false, Base, "Vendor\\Spiel", RegistryView::Default, READ, false, none, no_subkeys},
        {false, Root, "Jeux \xC3\xA9 \xE2\x98\xBE", RegistryView::Default, READ, true, none, no_subkeys},
        {false, Base, "\xF0\x9F\x8E\xAE Spiel", RegistryView::Default, READ, true, none, no_subkeys},
        // The 32-bit view reaches only what WOW6432Node holds
        {true, Root, "Written32", RegistryView::Wow64_32, READ_32, true, "32-bit", {"Child"}},
        {true, Root, "Written32", RegistryView::Wow64_64, READ_64, false, none, no_subkeys},
        {true, Root, "Written32", RegistryView::Default, READ, false, none, no_subkeys},
        {true, Base, "Written32\\Child", RegistryView::Wow64_32, READ_32, true, none, no_subkeys},
        // The 64-bit view, also without a view flag, reaches the rest
        {true, Root, "Written64", RegistryView::Wow64_64, READ_64, true, "64-bit", {"Child"}},
        {true, Root, "Written64", RegistryView::Default, READ, true, "64-bit", {"Child"}},
        {true, Root, "Written64", RegistryView::Wow64_32, READ_32, false, none, no_subkeys},
        {true, Base, "Written64\\Child", RegistryView::Default, READ, true, none, no_subkeys},
    };
    WatchedRegistry registry(writer.api());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machine ? "HKLM " : "HKCU ") + (c.from == Root ? "root\\" : "base\\") + c.path +
                     " in view " + std::to_string(static_cast<int>(c.view)));
        RegistryRoot root{registry, c.machine ? HKEY_LOCAL_MACHINE_ROOT : HKEY_CURRENT_USER_ROOT};
        const std::string base = writer.base(c.machine ? CaseTree::Machine64 : user);
        std::optional<OpenKey> parent;
        if (c.from == Base) {
            parent = open_key(root, base, c.view);
            ASSERT_TRUE(parent.has_value());
        }
        registry.accesses.clear();
        auto key = c.from == Base ? open_key(*parent, c.path, c.view) : open_key(root, below(base, c.path), c.view);
        EXPECT_EQ(registry.accesses, std::vector<std::uint32_t>{c.access});
        ASSERT_EQ(key.has_value(), c.opens);
        if (!key) continue;
        EXPECT_EQ(read_string_value(*key, "Which"), c.which);
        std::vector<std::string> names = all_names(*key);
        EXPECT_EQ(names, c.subkeys);
        for (const std::string& name : names) {
            SCOPED_TRACE("listed " + name);
            EXPECT_TRUE(open_key(*key, name, c.view).has_value());
        }
    }
    registry.expect_all_closed();
}

// Subkeys listed in the registry's order, whatever the order they were written in: sorted
// ignoring case, a name before the longer names it begins. A name that is not valid UTF-16
// is left out. Windows compares upper-case forms and Wine lower-case ones, which differ only
// where one name has a letter and the other one of [\]^_` ; no two names here do.
void subkey_order_cases(RegistryCaseWriter& writer) {
    const CaseTree user = CaseTree::CurrentUser;
    for (const char* name :
         {"delta", "Bravo", "beta", "gamma_2", "\xC3\x89t\xC3\xA9", "Alpha", "GAMMA", "Charlie", "bravo2"}) {
        writer.add_key(user, "list\\"s + name);
    }
    writer.add_key_utf16(user, "list", u"Bad\xD800");
    if (!fixture_written()) return;

    const std::vector<std::string> expected = {"Alpha", "beta",  "Bravo",   "bravo2",           "Charlie",
                                               "delta", "GAMMA", "gamma_2", "\xC3\x89t\xC3\xA9"};
    WatchedRegistry registry(writer.api());
    {
        auto list = open_key(RegistryRoot{registry, HKEY_CURRENT_USER_ROOT}, below(writer.base(user), "list"),
                             RegistryView::Default);
        ASSERT_TRUE(list.has_value());
        std::vector<std::string> names = all_names(*list);
        EXPECT_EQ(names, expected);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(open_key(*list, name, RegistryView::Default).has_value());
        }
    }
    registry.expect_all_closed();
}

// Key paths and value names reach the registry whole on either side of the layer's short
// buffer of 256 units; a subkey name of the longest length a key may have is listed whole.
void long_name_cases(RegistryCaseWriter& writer) {
    const CaseTree user = CaseTree::CurrentUser;
    // A key name is at most 255 units: a long path is many levels of 100.
    auto path_of = [](std::size_t length) {
        std::string path(length, 'k');
        for (std::size_t i = 100; i + 1 < length; i += 101) path[i] = '\\';
        return path;
    };
    const std::size_t lengths[] = {255, 256, 300, 2000};
    for (std::size_t length : lengths) {
        writer.set_value(user, path_of(length), std::string(length, 'v'), REG_TYPE_SZ, utf16le(u"found\0"s));
    }
    const std::string longest_name(255, 'n');
    writer.add_key(user, "wide\\" + longest_name);
    if (!fixture_written()) return;

    WatchedRegistry registry(writer.api());
    {
        auto base = open_key(RegistryRoot{registry, HKEY_CURRENT_USER_ROOT}, writer.base(user), RegistryView::Default);
        ASSERT_TRUE(base.has_value());
        for (std::size_t length : lengths) {
            SCOPED_TRACE(length);
            const std::string path = path_of(length);
            const std::string name(length, 'v');
            auto key = open_key(*base, path, RegistryView::Default);
            ASSERT_TRUE(key.has_value());
            EXPECT_EQ(read_string_value(*key, name), "found");
            EXPECT_FALSE(read_string_value(*key, name.substr(1)).has_value());
            EXPECT_FALSE(read_string_value(*key, name + "x").has_value());
            EXPECT_FALSE(open_key(*base, path + "x", RegistryView::Default).has_value());
        }
        auto wide = open_key(*base, "wide", RegistryView::Default);
        ASSERT_TRUE(wide.has_value());
        EXPECT_EQ(all_names(*wide), std::vector<std::string>{longest_name});
        EXPECT_TRUE(open_key(*wide, longest_name, RegistryView::Default).has_value());
    }
    registry.expect_all_closed();
}

} // namespace

std::string utf16le(std::u16string_view units) {
    std::string bytes;
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

const std::vector<RegistryCaseGroup>& registry_case_groups() {
    static const std::vector<RegistryCaseGroup> groups = {
        {"Values", value_cases},
        {"Keys", key_cases},
        {"SubkeyOrder", subkey_order_cases},
        {"LongNames", long_name_cases},
    };
    return groups;
}
