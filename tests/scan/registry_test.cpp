// Tests of the registry reading layer over the in-memory registry: the shared case tables,
// and what only a fake can do (values that change between calls, injected failures).
#include "scan/registry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fake_registry.hpp"
#include "support/fakes.hpp"
#include "support/registry_cases.hpp"

namespace {

using Tree = FakeRegistry::Tree;
using namespace std::string_literals;

std::vector<std::string> all_names(const OpenKey& key) {
    std::vector<std::string> names;
    SubkeyNames names_of_key = subkey_names(key);
    while (auto name = names_of_key.next()) names.push_back(*name);
    return names;
}

// The case tables' writer over the in-memory registry.
class FakeCaseWriter : public RegistryCaseWriter {
public:
    RegistryApi& api() override { return registry; }
    std::string base(CaseTree tree) override {
        return tree == CaseTree::CurrentUser ? "Software\\DuskmereTests\\Case" : "SOFTWARE\\DuskmereTests\\Case";
    }
    void add_key(CaseTree tree, std::string_view path) override {
        registry.add_key(tree_of(tree), full_path(tree, path));
    }
    void add_key_utf16(CaseTree tree, std::string_view parent, std::u16string_view name) override {
        registry.add_key_utf16(tree_of(tree), full_path(tree, parent), std::u16string(name));
    }
    void set_value(CaseTree tree, std::string_view path, std::string_view name, std::uint32_t type,
                   std::string_view bytes) override {
        registry.set_raw(tree_of(tree), full_path(tree, path), name, type, std::string(bytes));
    }

    FakeRegistry registry;

private:
    static Tree tree_of(CaseTree tree) {
        switch (tree) {
        case CaseTree::CurrentUser: return Tree::CurrentUser;
        case CaseTree::Machine64: return Tree::Machine64;
        case CaseTree::Machine32: return Tree::Machine32;
        }
        return Tree::CurrentUser;
    }
    std::string full_path(CaseTree tree, std::string_view path) {
        return path.empty() ? base(tree) : base(tree) + "\\" + std::string(path);
    }
};

class FakeRegistryCases : public ::testing::TestWithParam<RegistryCaseGroup> {};

TEST_P(FakeRegistryCases, Table) {
    FakeCaseWriter writer;
    GetParam().run(writer);
    EXPECT_EQ(writer.registry.open_handles(), 0);
    EXPECT_EQ(writer.registry.bad_closes, 0);
}

INSTANTIATE_TEST_SUITE_P(Registry, FakeRegistryCases, ::testing::ValuesIn(registry_case_groups()),
                         [](const ::testing::TestParamInfo<RegistryCaseGroup>& group) { return group.param.name; });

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
        std::string bytes = utf16le(std::u16string(static_cast<std::size_t>(std::min(calls, 3)) * 1000, u'y'));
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

// Failures the real registry cannot be made to give on demand: a key that may not be opened,
// a value that may not be read, and one index of a listing that fails.
TEST(RegistryRead, InjectedFailures) {
    FakeRegistry registry;
    registry.set_string(Tree::Machine32, "SOFTWARE\\Vendor", "Name", "found");
    registry.fail_query(Tree::Machine32, "SOFTWARE\\Vendor", "Denied");
    registry.deny_open(Tree::Machine32, "SOFTWARE\\Vendor\\Locked");
    registry.add_key(Tree::Machine64, "SOFTWARE\\Failing\\One");
    registry.add_key(Tree::Machine64, "SOFTWARE\\Failing\\Two");
    registry.add_key(Tree::Machine64, "SOFTWARE\\Failing\\Three");
    registry.fail_enum(Tree::Machine64, "SOFTWARE\\Failing", 1);
    RegistryRoot machine{registry, HKEY_LOCAL_MACHINE_ROOT};
    {
        auto vendor = open_key(machine, "SOFTWARE\\Vendor", RegistryView::Wow64_32);
        ASSERT_TRUE(vendor.has_value());
        EXPECT_EQ(read_string_value(*vendor, "Name"), "found");
        EXPECT_EQ(read_string_value(*vendor, "Denied"), std::nullopt);
        EXPECT_EQ(read_u32_value(*vendor, "Denied"), std::nullopt);
        EXPECT_FALSE(open_key(*vendor, "Locked", RegistryView::Wow64_32).has_value());
        EXPECT_FALSE(open_key(machine, "SOFTWARE\\Vendor\\Locked", RegistryView::Wow64_32).has_value());
        // Listed in the order ONE, THREE, TWO: the failing second index is skipped.
        auto failing = open_key(machine, "SOFTWARE\\Failing", RegistryView::Default);
        ASSERT_TRUE(failing.has_value());
        EXPECT_EQ(all_names(*failing), (std::vector<std::string>{"One", "Two"}));
        EXPECT_EQ(registry.open_handles(), 2);
    }
    EXPECT_EQ(registry.open_handles(), 0);
    EXPECT_EQ(registry.bad_closes, 0);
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

// The fake lists subkeys as Windows does, by their upper-case forms, so '_' comes after the
// letters. Wine compares lower-case forms and lists "gamma_2" first, so this row cannot be
// in the tables that also run against Wine's registry.
TEST(RegistrySubkeys, SortedByUpperCaseFormsAsOnWindows) {
    FakeRegistry registry;
    for (const char* name : {"gamma_2", "gammaB", "gamma"}) {
        registry.add_key(Tree::Machine64, "SOFTWARE\\List\\"s + name);
    }
    auto list = open_key(RegistryRoot{registry, HKEY_LOCAL_MACHINE_ROOT}, "SOFTWARE\\List", RegistryView::Default);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(all_names(*list), (std::vector<std::string>{"gamma", "gammaB", "gamma_2"}));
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
