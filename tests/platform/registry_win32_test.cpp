// Tests of the registry layer over the real registry calls, on keys each test writes and deletes itself.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry_win32.hpp"
#include "scan/registry.hpp"

namespace {

using namespace std::string_literals;

// The real calls, watched: how many handles are open, every close that failed or was asked
// for a root, and the status of every query.
class WatchedRegistry : public RegistryApi {
public:
    long open(RegHandle parent, const char16_t* path, std::uint32_t access, RegHandle& result) override {
        long status = real_.open(parent, path, access, result);
        if (status == REG_STATUS_SUCCESS) ++open_handles;
        return status;
    }
    long query(RegHandle key, const char16_t* name, std::uint32_t& type, std::uint8_t* data,
               std::uint32_t& size) override {
        long status = real_.query(key, name, type, data, size);
        query_statuses.push_back(status);
        return status;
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

    int open_handles = 0;
    int closed_roots = 0;
    std::vector<long> failed_closes;
    std::vector<long> query_statuses;

private:
    Win32Registry real_;
};

std::wstring test_name() {
    const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return std::wstring(name, name + std::char_traits<char>::length(name));
}

std::string narrow_ascii(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::vector<std::string> all_names(const OpenKey& key) {
    std::vector<std::string> names;
    SubkeyNames names_of_key = subkey_names(key);
    while (auto name = names_of_key.next()) names.push_back(*name);
    return names;
}

// Each test has its own key HKCU\Software\DuskmereTests\<test name>, removed afterwards with
// everything under it.
class Win32RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        relative_path_ = L"Software\\DuskmereTests\\" + test_name();
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, relative_path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key_, nullptr),
                  ERROR_SUCCESS);
    }

    void TearDown() override {
        if (key_ != nullptr) RegCloseKey(key_);
        EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, relative_path_.c_str()), ERROR_SUCCESS);
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\DuskmereTests"); // fails, harmlessly, while others remain
        EXPECT_EQ(registry_.open_handles, 0) << "every key the layer opened is closed";
        EXPECT_EQ(registry_.closed_roots, 0) << "a root is never closed";
        EXPECT_TRUE(registry_.failed_closes.empty()) << "a close was given a handle that is not open";
    }

    // Writes value `name` of key `key` with `bytes` bytes of `data`, exactly as given.
    static void set_raw(HKEY key, const std::wstring& name, DWORD type, const void* data, DWORD bytes) {
        ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes), ERROR_SUCCESS)
            << narrow_ascii(name);
    }

    // Creates subkey `name` of the test key and returns it open for writing.
    HKEY create_subkey(const std::wstring& name) {
        HKEY sub = nullptr;
        EXPECT_EQ(RegCreateKeyExW(key_, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
                  ERROR_SUCCESS);
        return sub;
    }

    std::optional<OpenKey> open_test_key() {
        return open_key(RegistryRoot{registry_, HKEY_CURRENT_USER_ROOT}, narrow_ascii(relative_path_),
                        RegistryView::Default);
    }

    WatchedRegistry registry_;
    HKEY key_ = nullptr;
    std::wstring relative_path_;
};

TEST_F(Win32RegistryTest, StringValues) {
    struct Case {
        const wchar_t* name;
        DWORD type;
        std::wstring units;
        DWORD bytes; // how many bytes of `units` are stored
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {L"terminated", REG_SZ, L"abc\0"s, 8, "abc"},
        // The unit after the data is not NUL, so nothing is added to it.
        {L"unterminated", REG_SZ, L"abX", 4, "ab"},
        {L"several NULs", REG_SZ, L"abc\0\0\0"s, 12, "abc"},
        {L"NUL inside", REG_SZ, L"a\0b\0"s, 8, "a\0b"s},
        {L"NUL inside and at the end", REG_SZ, L"a\0b\0\0"s, 10, "a\0b"s},
        {L"empty", REG_SZ, L"", 0, ""},
        {L"only NULs", REG_SZ, L"\0\0"s, 4, ""},
        {L"odd byte count", REG_SZ, L"abc", 5, "ab"},
        {L"non-ASCII and a pair", REG_SZ, L"\u00DC\U0001F3AE\0"s, 8, "\xC3\x9C\xF0\x9F\x8E\xAE"},
        {L"unpaired surrogate", REG_SZ, L"a\xD800" L"b\0"s, 8, "a\xEF\xBF\xBD" "b"},
        {L"expand not expanded", REG_EXPAND_SZ, L"%PATH%\\bin\0"s, 22, "%PATH%\\bin"},
        {L"multi", REG_MULTI_SZ, L"a\0b\0\0"s, 10, "a\nb"},
        {L"multi with an empty string", REG_MULTI_SZ, L"a\0\0b\0\0"s, 12, "a\n\nb"},
        {L"binary is no text", REG_BINARY, L"abc\0"s, 8, std::nullopt},
        {L"dword is no text", REG_DWORD, L"\x0031\0"s, 4, std::nullopt},
    };
    for (const Case& c : cases) {
        ASSERT_LE(c.bytes, (c.units.size() + 1) * sizeof(wchar_t));
        set_raw(key_, c.name, c.type, c.units.c_str(), c.bytes);
    }
    {
        auto key = open_test_key();
        ASSERT_TRUE(key.has_value());
        for (const Case& c : cases) {
            SCOPED_TRACE(narrow_ascii(c.name));
            EXPECT_EQ(read_string_value(*key, narrow_ascii(c.name)), c.expected);
        }
        EXPECT_EQ(read_string_value(*key, "missing"), std::nullopt);
    }
}

TEST_F(Win32RegistryTest, NumberValues) {
    struct Case {
        const wchar_t* name;
        DWORD type;
        std::string bytes;
        std::optional<std::uint32_t> expected;
    };
    const Case cases[] = {
        {L"dword one", REG_DWORD, "\x01\0\0\0"s, 1},
        {L"dword little-endian", REG_DWORD, "\x78\x56\x34\x12", 0x12345678},
        {L"dword largest", REG_DWORD, "\xFF\xFF\xFF\xFF", 0xFFFFFFFF},
        {L"big-endian one", REG_DWORD_BIG_ENDIAN, "\0\0\0\x01"s, 1},
        {L"big-endian order", REG_DWORD_BIG_ENDIAN, "\x12\x34\x56\x78", 0x12345678},
        {L"dword of two bytes", REG_DWORD, "\x01\0"s, std::nullopt},
        {L"binary of three bytes", REG_BINARY, "\x01\0\0"s, std::nullopt},
        {L"binary of four bytes", REG_BINARY, "\x01\0\0\0"s, std::nullopt},
        {L"qword", REG_QWORD, "\x01\0\0\0\0\0\0\0"s, std::nullopt},
        {L"string holding 1", REG_SZ, "1\0\0\0"s, std::nullopt},
    };
    for (const Case& c : cases) set_raw(key_, c.name, c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
    {
        auto key = open_test_key();
        ASSERT_TRUE(key.has_value());
        for (const Case& c : cases) {
            SCOPED_TRACE(narrow_ascii(c.name));
            EXPECT_EQ(read_u32_value(*key, narrow_ascii(c.name)), c.expected);
        }
        EXPECT_EQ(read_u32_value(*key, "missing"), std::nullopt);
    }
}

TEST_F(Win32RegistryTest, LongStringsAreReadWhole) {
    // Lengths in units before the terminator: the value just fills a first buffer of 512
    // bytes, just overflows it, and is far beyond it.
    const std::size_t lengths[] = {255, 256, 20000};
    std::vector<std::string> expected;
    for (std::size_t length : lengths) {
        std::wstring units;
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            if (i % 100 == 99) {
                units += L'\u263E';
                text += "\xE2\x98\xBE";
            } else {
                units += static_cast<wchar_t>(L'a' + i % 26);
                text += static_cast<char>('a' + i % 26);
            }
        }
        set_raw(key_, L"len" + std::to_wstring(length), REG_SZ, units.c_str(),
                static_cast<DWORD>((units.size() + 1) * sizeof(wchar_t)));
        expected.push_back(text);
    }
    {
        auto key = open_test_key();
        ASSERT_TRUE(key.has_value());
        for (std::size_t i = 0; i < std::size(lengths); ++i) {
            SCOPED_TRACE(lengths[i]);
            registry_.query_statuses.clear();
            std::optional<std::string> text = read_string_value(*key, "len" + std::to_string(lengths[i]));
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(text->size(), expected[i].size());
            EXPECT_TRUE(*text == expected[i]);
            if (lengths[i] == 20000) {
                // Make sure the read really went past a first buffer.
                EXPECT_EQ(registry_.query_statuses.front(), REG_STATUS_MORE_DATA);
                EXPECT_EQ(registry_.query_statuses.back(), REG_STATUS_SUCCESS);
            }
        }
    }
}

TEST_F(Win32RegistryTest, MissingKeys) {
    HKEY sub = create_subkey(L"present");
    RegCloseKey(sub);
    auto key = open_test_key();
    ASSERT_TRUE(key.has_value());
    EXPECT_TRUE(open_key(*key, "present", RegistryView::Default).has_value());
    EXPECT_FALSE(open_key(*key, "absent", RegistryView::Default).has_value());
    EXPECT_FALSE(open_key(*key, "present\\deeper", RegistryView::Default).has_value());
    EXPECT_FALSE(open_key(RegistryRoot{registry_, HKEY_CURRENT_USER_ROOT}, "Software\\DuskmereTests\\NoSuchTest",
                          RegistryView::Default)
                     .has_value());
}

TEST_F(Win32RegistryTest, NonAsciiNamesRoundTrip) {
    HKEY games = create_subkey(L"Jeux \u00E9 \u263E");
    ASSERT_NE(games, nullptr);
    const std::wstring value = L"Valeur \u00C4 \U0001F3AE";
    set_raw(games, L"Nom \u00E9 \u263E", REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * 2));
    RegCloseKey(games);
    HKEY outside_bmp = create_subkey(L"\U0001F3AE Spiel");
    ASSERT_NE(outside_bmp, nullptr);
    RegCloseKey(outside_bmp);

    auto key = open_test_key();
    ASSERT_TRUE(key.has_value());
    std::vector<std::string> names = all_names(*key);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Jeux \xC3\xA9 \xE2\x98\xBE", "\xF0\x9F\x8E\xAE Spiel"}));

    // Each name as listed opens its key again.
    auto by_listed_name = open_key(*key, "Jeux \xC3\xA9 \xE2\x98\xBE", RegistryView::Default);
    ASSERT_TRUE(by_listed_name.has_value());
    EXPECT_EQ(read_string_value(*by_listed_name, "Nom \xC3\xA9 \xE2\x98\xBE"), "Valeur \xC3\x84 \xF0\x9F\x8E\xAE");
    EXPECT_TRUE(open_key(*key, "\xF0\x9F\x8E\xAE Spiel", RegistryView::Default).has_value());
    // And by the full path from the root.
    auto by_path = open_key(RegistryRoot{registry_, HKEY_CURRENT_USER_ROOT},
                            narrow_ascii(relative_path_) + "\\Jeux \xC3\xA9 \xE2\x98\xBE", RegistryView::Default);
    EXPECT_TRUE(by_path.has_value());
}

TEST_F(Win32RegistryTest, SubkeyNamesInTheRegistrysOrder) {
    HKEY list = create_subkey(L"list");
    ASSERT_NE(list, nullptr);
    HKEY empty = create_subkey(L"empty");
    ASSERT_NE(empty, nullptr);
    RegCloseKey(empty);
    // Written in an order that is not the order of any sort.
    const std::vector<std::wstring> written = {L"delta", L"Bravo", L"alpha", L"gamma_2", L"GAMMA", L"Charlie",
                                               L"bravo2", L"\u00C9t\u00E9"};
    for (const std::wstring& name : written) {
        HKEY sub = nullptr;
        ASSERT_EQ(RegCreateKeyExW(list, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(sub);
    }
    // What the registry itself enumerates, straight from the call.
    std::vector<std::wstring> enumerated;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(list, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        enumerated.emplace_back(name, length);
    }
    RegCloseKey(list);
    ASSERT_TRUE(std::is_permutation(enumerated.begin(), enumerated.end(), written.begin(), written.end()));
    std::vector<std::string> expected;
    for (const std::wstring& name : enumerated) {
        expected.push_back(name == L"\u00C9t\u00E9" ? "\xC3\x89t\xC3\xA9" : narrow_ascii(name));
    }

    auto key = open_test_key();
    ASSERT_TRUE(key.has_value());
    auto listed = open_key(*key, "list", RegistryView::Default);
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(all_names(*listed), expected);
    auto without_subkeys = open_key(*key, "empty", RegistryView::Default);
    ASSERT_TRUE(without_subkeys.has_value());
    EXPECT_TRUE(all_names(*without_subkeys).empty());
}

TEST_F(Win32RegistryTest, SubkeyWithUnpairedSurrogateIsSkipped) {
    for (const std::wstring& name : {L"first"s, L"bad\xD800"s, L"last"s}) {
        HKEY sub = create_subkey(name);
        ASSERT_NE(sub, nullptr);
        RegCloseKey(sub);
    }
    auto key = open_test_key();
    ASSERT_TRUE(key.has_value());
    std::vector<std::string> names = all_names(*key);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"first", "last"}));
}

// Keys under HKLM\SOFTWARE in the 64-bit view and in the 32-bit view (the WOW6432Node
// branch), written by their literal 64-bit paths.
class Win32RegistryViewTest : public Win32RegistryTest {
protected:
    void SetUp() override {
        Win32RegistryTest::SetUp();
        name_ = test_name();
        struct Written {
            std::wstring parent;
            const wchar_t* leaf;
            std::wstring which;
        };
        const Written written[] = {
            {L"SOFTWARE\\WOW6432Node\\DuskmereTests", L"Written32", L"32-bit"},
            {L"SOFTWARE\\DuskmereTests", L"Written64", L"64-bit"},
        };
        for (const Written& w : written) {
            std::wstring path = w.parent + L"\\" + name_ + L"\\" + w.leaf;
            HKEY created = nullptr;
            LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                             KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &created, nullptr);
            if (status == ERROR_ACCESS_DENIED) GTEST_SKIP() << "HKLM is not writable here";
            ASSERT_EQ(status, ERROR_SUCCESS);
            created_.push_back(w.parent);
            set_raw(created, L"Which", REG_SZ, w.which.c_str(), static_cast<DWORD>((w.which.size() + 1) * 2));
            HKEY child = nullptr;
            ASSERT_EQ(RegCreateKeyExW(created, L"Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
                      ERROR_SUCCESS);
            RegCloseKey(child);
            RegCloseKey(created);
        }
    }

    void TearDown() override {
        for (const std::wstring& parent : created_) {
            EXPECT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, (parent + L"\\" + name_).c_str()), ERROR_SUCCESS);
            RegDeleteKeyExW(HKEY_LOCAL_MACHINE, parent.c_str(), KEY_WOW64_64KEY, 0);
        }
        Win32RegistryTest::TearDown();
    }

    std::wstring name_;
    std::vector<std::wstring> created_;
};

TEST_F(Win32RegistryViewTest, ViewsOfMachineSoftware) {
    RegistryRoot machine{registry_, HKEY_LOCAL_MACHINE_ROOT};
    const std::string base = "SOFTWARE\\DuskmereTests\\" + narrow_ascii(name_);
    struct Case {
        const char* key;
        RegistryView view;
        std::optional<std::string> which; // the key's "Which" value; none when it does not open
    };
    const Case cases[] = {
        {"Written32", RegistryView::Wow64_32, "32-bit"},
        {"Written32", RegistryView::Wow64_64, std::nullopt},
        {"Written32", RegistryView::Default, std::nullopt},
        {"Written64", RegistryView::Wow64_64, "64-bit"},
        {"Written64", RegistryView::Default, "64-bit"},
        {"Written64", RegistryView::Wow64_32, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in view " + std::to_string(static_cast<int>(c.view)));
        auto key = open_key(machine, base + "\\" + c.key, c.view);
        ASSERT_EQ(key.has_value(), c.which.has_value());
        if (!key) continue;
        EXPECT_EQ(read_string_value(*key, "Which"), c.which);
        // A subkey opened again in the same view, by the name the listing gave.
        std::vector<std::string> names = all_names(*key);
        ASSERT_EQ(names, std::vector<std::string>{"Child"});
        EXPECT_TRUE(open_key(*key, names.front(), c.view).has_value());
    }
}

} // namespace
