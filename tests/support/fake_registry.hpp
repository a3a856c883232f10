// An in-memory registry behind the four registry calls: raw value types and bytes, the
// 32-bit and 64-bit views of HKLM, counted handles and calls, and injectable failures.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.hpp"

// Key and value names are compared ignoring ASCII case; subkeys are enumerated sorted the
// way Windows and Wine sort them (ASCII case folded). HKLM opened without a view flag or
// with KEY_WOW64_64KEY reaches the tree Machine64, with KEY_WOW64_32KEY the tree Machine32;
// HKCU ignores view flags. Key paths given here are UTF-8 with '\' between levels.
class FakeRegistry : public RegistryApi {
public:
    enum class Tree { CurrentUser, Machine64, Machine32 };

    FakeRegistry();
    ~FakeRegistry() override;

    // Creates the key at `path` and its parents.
    void add_key(Tree tree, std::string_view path);
    // Creates a subkey of `parent_path` whose name is given as raw UTF-16 units, so that a
    // name holding an unpaired surrogate can be stored.
    void add_key_utf16(Tree tree, std::string_view parent_path, std::u16string name);
    // Stores value `name` of `key_path` with `type` and exactly `bytes`; creates the key.
    void set_raw(Tree tree, std::string_view key_path, std::string_view name, std::uint32_t type, std::string bytes);
    // Stores `utf8` as UTF-16LE with one terminating NUL unit.
    void set_string(Tree tree, std::string_view key_path, std::string_view name, std::string_view utf8,
                    std::uint32_t type = REG_TYPE_SZ);
    // Stores a REG_DWORD, little-endian.
    void set_dword(Tree tree, std::string_view key_path, std::string_view name, std::uint32_t value);
    // Removes the key at `key_path` with everything under it, as an uninstaller does; a key
    // that is not there is left so. No handle may be open on it.
    void remove_key(Tree tree, std::string_view key_path);
    // Makes opening the key at `key_path` fail with access denied (the key is created).
    void deny_open(Tree tree, std::string_view key_path);
    // Makes enumerating subkey `index` of `key_path` fail with `status`.
    void fail_enum(Tree tree, std::string_view key_path, std::uint32_t index, long status = REG_STATUS_ACCESS_DENIED);
    // Makes every query of value `name` of `key_path` fail with `status`.
    void fail_query(Tree tree, std::string_view key_path, std::string_view name,
                    long status = REG_STATUS_ACCESS_DENIED);

    // Handles opened and not yet closed.
    int open_handles() const;

    // Call counters, for tests and benchmarks.
    int opens = 0, queries = 0, enums = 0, closes = 0;
    // Closes of a handle that is unknown, already closed, or a root.
    int bad_closes = 0;
    // The access mask of every open call, in call order.
    std::vector<std::uint32_t> open_access;
    // Every query of a key opened: the key's path in its tree (its names as stored, '\'
    // between levels) and the value name asked for, both as UTF-8, in call order.
    std::vector<std::pair<std::string, std::string>> queried;

    long open(RegHandle parent, const char16_t* path, std::uint32_t access, RegHandle& result) override;
    long query(RegHandle key, const char16_t* name, std::uint32_t& type, std::uint8_t* data,
               std::uint32_t& size) override;
    long enum_subkey(RegHandle key, std::uint32_t index, char16_t* name, std::uint32_t& length) override;
    long close(RegHandle key) override;

private:
    struct Value {
        std::uint32_t type = 0;
        std::string bytes;
        long fail_status = 0;
    };
    struct Node {
        std::u16string name;
        std::u16string path; // from its tree's root, '\' between levels
        bool denied = false;
        // Keyed by the folded name, so that iteration gives the enumeration order.
        std::map<std::u16string, std::unique_ptr<Node>> children;
        std::map<std::u16string, Value> values;
        std::map<std::uint32_t, long> enum_failures;
    };

    Node& root_of(Tree tree);
    Node& ensure_key(Tree tree, std::string_view path);
    Node* node_of_handle(RegHandle handle);

    Node current_user_;
    Node machine64_;
    Node machine32_;
    std::map<RegHandle, Node*> handles_;
    RegHandle next_handle_ = 0x1000;
};
