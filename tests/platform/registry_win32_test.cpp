// The registry case tables over the real registry calls, on keys each test writes and deletes itself.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry_win32.hpp"
#include "support/registry_cases.hpp"

namespace {

// `text` as UTF-16, by the system's own conversion.
std::wstring wide_of(std::string_view text) {
    if (text.empty()) return {};
    int size =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    EXPECT_GT(size, 0) << "not UTF-8: " << text;
    std::wstring units(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), units.data(), size);
    return units;
}

bool is_string_type(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// The case tables' writer over the real registry. Each test has its own key
// Software\DuskmereTests\<test> under HKCU and, when a case writes there, under HKLM\SOFTWARE
// in both views; all are removed with everything under them when the writer goes.
class Win32CaseWriter : public RegistryCaseWriter {
public:
    Win32CaseWriter() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        name_ = std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : name_) {
            if (c == '/') c = '_';
        }
    }

    ~Win32CaseWriter() override {
        for (const Created& created : created_) {
            std::wstring parent = wide_of(created.parent);
            EXPECT_EQ(RegDeleteTreeW(created.root, (parent + L"\\" + wide_of(name_)).c_str()), ERROR_SUCCESS);
            // Fails, harmlessly, while other tests' keys remain.
            RegDeleteKeyExW(created.root, parent.c_str(), KEY_WOW64_64KEY, 0);
        }
    }

    RegistryApi& api() override { return registry_; }

    std::string base(CaseTree tree) override {
        return (tree == CaseTree::CurrentUser ? "Software\\DuskmereTests\\" : "SOFTWARE\\DuskmereTests\\") + name_;
    }

    void add_key(CaseTree tree, std::string_view path) override {
        HKEY key = create(tree, wide_of(path));
        if (key != nullptr) RegCloseKey(key);
    }

    void add_key_utf16(CaseTree tree, std::string_view parent, std::u16string_view name) override {
        std::wstring path = wide_of(parent);
        if (!path.empty()) path += L'\\';
        path.append(name.begin(), name.end());
        HKEY key = create(tree, path);
        if (key != nullptr) RegCloseKey(key);
    }

    void set_value(CaseTree tree, std::string_view path, std::string_view name, std::uint32_t type,
                   std::string_view bytes) override {
        // RegSetValueExW adds a NUL unit to string data whose last unit is not NUL when the unit
        // after it is; units that are not NUL after the data keep the bytes exactly as given.
        // (It also looks at the unit before the end, which a single byte does not have.)
        ASSERT_FALSE(is_string_type(type) && bytes.size() == 1) << "a one-byte string cannot be written exactly";
        std::vector<BYTE> data(bytes.begin(), bytes.end());
        data.insert(data.end(), {0xFF, 0xFF, 0xFF, 0xFF});
        HKEY key = create(tree, wide_of(path));
        if (key == nullptr) return;
        LSTATUS status =
            RegSetValueExW(key, wide_of(name).c_str(), 0, type, data.data(), static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
        ASSERT_EQ(status, ERROR_SUCCESS) << name;
    }

private:
    static void skip_test() { GTEST_SKIP() << "HKLM is not writable here"; }

    struct Created {
        HKEY root;
        std::string parent;
    };

    // Creates the key at `path` below the test's key in `tree` (the 32-bit view's keys by their
    // literal 64-bit path under WOW6432Node) and returns it open for writing; none when it
    // could not be created, after reporting why.
    HKEY create(CaseTree tree, const std::wstring& path) {
        HKEY root = tree == CaseTree::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        std::string parent = tree == CaseTree::CurrentUser ? "Software\\DuskmereTests"
                             : tree == CaseTree::Machine64 ? "SOFTWARE\\DuskmereTests"
                                                           : "SOFTWARE\\WOW6432Node\\DuskmereTests";
        std::wstring full = wide_of(parent + "\\" + name_);
        if (!path.empty()) full += L"\\" + path;
        HKEY key = nullptr;
        LSTATUS status = RegCreateKeyExW(root, full.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr,
                                         &key, nullptr);
        if (status == ERROR_ACCESS_DENIED && root == HKEY_LOCAL_MACHINE) {
            skip_test();
            return nullptr;
        }
        EXPECT_EQ(status, ERROR_SUCCESS) << "creating a key below " << parent;
        if (status != ERROR_SUCCESS) return nullptr;
        bool known = false;
        for (const Created& created : created_) known = known || (created.root == root && created.parent == parent);
        if (!known) created_.push_back({root, parent});
        return key;
    }

    Win32Registry registry_;
    std::string name_;
    std::vector<Created> created_;
};

class Win32RegistryCases : public ::testing::TestWithParam<RegistryCaseGroup> {};

TEST_P(Win32RegistryCases, Table) {
    Win32CaseWriter writer;
    GetParam().run(writer);
}

INSTANTIATE_TEST_SUITE_P(Registry, Win32RegistryCases, ::testing::ValuesIn(registry_case_groups()),
                         [](const ::testing::TestParamInfo<RegistryCaseGroup>& group) { return group.param.name; });

} // namespace
