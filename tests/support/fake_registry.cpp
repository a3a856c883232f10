// The in-memory registry.
#include "support/fake_registry.hpp"

#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// The fixtures are written by the tests, so well-formed UTF-8 is assumed. The fake keeps
// its own converter so that it does not depend on the code it helps to test.
std::u16string to_units(std::string_view text) {
    // Each lead byte gives the top bits and the length, and the following bytes add six bits
    // apiece. For U+263E, bytes E2 98 BE: 0x2, then 0x98, then 0x263E.
    std::u16string units;
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        char32_t c = 0;
        std::size_t length = 1;
        if (byte < 0x80) {
            c = byte;
        } else if (byte < 0xE0) {
            c = byte & 0x1Fu;
            length = 2;
        } else if (byte < 0xF0) {
            c = byte & 0x0Fu;
            length = 3;
        } else {
            c = byte & 0x07u;
            length = 4;
        }
        // The second bound keeps a sequence cut off by the end of the text from being read past
        // it.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        i += length;
        if (c >= 0x10000) {
            // Beyond the 16-bit range a surrogate pair is needed. U+1F600 leaves 0xF600, whose top
            // ten bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
            c -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (c >> 10));
            units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return units;
}

// Windows compares key names by their upper-case forms, which also fixes the order of
// enumeration ('_' sorts after the letters).
std::u16string fold(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& unit : folded) {
        // Folds ASCII only, so names that differ in the case of an accented letter stay two
        // different keys.
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
    }
    return folded;
}

// The UTF-8 form of `units`; an unpaired surrogate is written as U+FFFD.
std::string to_text(std::u16string_view units) {
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // The length is tested before the next unit is looked at, so a high surrogate at the very
        // end falls through to the replacement below.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // The increment consumes the low half, so the loop does not meet it again as an
            // unpaired unit. D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// The path of the child `name` of a key at `parent_path`.
std::u16string child_path(const std::u16string& parent_path, const std::u16string& name) {
    // A root has an empty path, so first-level keys get no leading separator.
    return parent_path.empty() ? name : parent_path + u'\\' + name;
}

// An empty path gives no parts and so means the starting key itself. Empty parts are kept: "A\B\"
// gives "A", "B" and "", which lets `open` refuse such a path.
std::vector<std::u16string> split(std::u16string_view path) {
    std::vector<std::u16string> parts;
    if (path.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t cut = path.find(u'\\', start);
        parts.emplace_back(
            path.substr(start, cut == std::u16string_view::npos ? std::u16string_view::npos : cut - start));
        if (cut == std::u16string_view::npos) break;
        start = cut + 1;
    }
    return parts;
}

} // namespace

FakeRegistry::FakeRegistry() = default;
FakeRegistry::~FakeRegistry() = default;

FakeRegistry::Node& FakeRegistry::root_of(Tree tree) {
    switch (tree) {
    case Tree::CurrentUser: return current_user_;
    case Tree::Machine64: return machine64_;
    case Tree::Machine32: return machine32_;
    }
    // Reached only by a value outside the enumerators; each of them returns above.
    return current_user_;
}

// Walks down from the tree's root and creates what is missing. A key that exists keeps the
// spelling it was first given. Nodes are held by unique_ptr, so adding keys does not move them and
// the raw pointers behind open handles stay valid.
FakeRegistry::Node& FakeRegistry::ensure_key(Tree tree, std::string_view path) {
    Node* node = &root_of(tree);
    for (const std::u16string& part : split(to_units(path))) {
        // A reference to the map's slot: a missing key shows up as a null pointer, which is filled
        // in place.
        auto& child = node->children[fold(part)];
        if (!child) {
            child = std::make_unique<Node>();
            child->name = part;
            // `node` is still the parent here; it moves down to the child only after this block.
            child->path = child_path(node->path, part);
        }
        node = child.get();
    }
    return *node;
}

void FakeRegistry::add_key(Tree tree, std::string_view path) { ensure_key(tree, path); }

void FakeRegistry::remove_key(Tree tree, std::string_view key_path) {
    std::vector<std::u16string> parts = split(to_units(key_path));
    // An empty path names the root, which is a member and cannot be removed.
    if (parts.empty()) return;
    Node* node = &root_of(tree);
    // Stops one level short, at the parent, because the last part is erased from the parent's map.
    // A missing parent means there is nothing to remove.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        auto found = node->children.find(fold(parts[i]));
        if (found == node->children.end()) return;
        node = found->second.get();
    }
    // Erasing destroys the whole subtree. Handles keep plain pointers to nodes, so one still open
    // on a key in it would dangle.
    node->children.erase(fold(parts.back()));
}

// The name skips the UTF-8 conversion and is not split, so a '\' in it stays part of this one
// name. An existing key of the same folded name is left as it is.
void FakeRegistry::add_key_utf16(Tree tree, std::string_view parent_path, std::u16string name) {
    Node& parent = ensure_key(tree, parent_path);
    auto& child = parent.children[fold(name)];
    if (!child) {
        child = std::make_unique<Node>();
        // The path must be built before `name` is moved from.
        child->path = child_path(parent.path, name);
        child->name = std::move(name);
    }
}

void FakeRegistry::set_raw(Tree tree, std::string_view key_path, std::string_view name, std::uint32_t type,
                           std::string bytes) {
    // Only type and bytes are replaced. A failure set by `fail_query` remains, so the two may be
    // called in either order.
    Value& value = ensure_key(tree, key_path).values[fold(to_units(name))];
    value.type = type;
    value.bytes = std::move(bytes);
}

void FakeRegistry::set_string(Tree tree, std::string_view key_path, std::string_view name, std::string_view utf8,
                              std::uint32_t type) {
    std::u16string units = to_units(utf8);
    // The terminator is counted in the stored size: "AB" becomes the six bytes 41 00 42 00 00 00.
    // A string without a terminator has to be stored with `set_raw`.
    units += u'\0';
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    set_raw(tree, key_path, name, type, std::move(bytes));
}

void FakeRegistry::set_dword(Tree tree, std::string_view key_path, std::string_view name, std::uint32_t value) {
    std::string bytes;
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
    set_raw(tree, key_path, name, REG_TYPE_DWORD, std::move(bytes));
}

// `open` checks the flag only on the key it ends at, so a subkey can still be opened by a path
// that passes through a denied key.
void FakeRegistry::deny_open(Tree tree, std::string_view key_path) { ensure_key(tree, key_path).denied = true; }

void FakeRegistry::fail_enum(Tree tree, std::string_view key_path, std::uint32_t index, long status) {
    // The index is a position in the sorted order, so adding or removing subkeys changes which one
    // fails. It has an effect only while the key has more than `index` subkeys.
    ensure_key(tree, key_path).enum_failures[index] = status;
}

void FakeRegistry::fail_query(Tree tree, std::string_view key_path, std::string_view name, long status) {
    // A value not stored before is created empty, so the query answers `status` and not "file not
    // found". A status of 0 means no failure.
    Value& value = ensure_key(tree, key_path).values[fold(to_units(name))];
    value.fail_status = status;
}

int FakeRegistry::open_handles() const { return static_cast<int>(handles_.size()); }

// The roots work without being opened and are not in `handles_`. HKLM used directly as a handle
// means the 64-bit tree.
FakeRegistry::Node* FakeRegistry::node_of_handle(RegHandle handle) {
    if (handle == HKEY_CURRENT_USER_ROOT) return &current_user_;
    if (handle == HKEY_LOCAL_MACHINE_ROOT) return &machine64_;
    auto found = handles_.find(handle);
    return found == handles_.end() ? nullptr : found->second;
}

// The call is counted and its mask recorded before any check, so refused opens show up too.
// `result` is written only on success.
long FakeRegistry::open(RegHandle parent, const char16_t* path, std::uint32_t access, RegHandle& result) {
    ++opens;
    open_access.push_back(access);
    constexpr std::uint32_t views = REG_ACCESS_WOW64_32KEY | REG_ACCESS_WOW64_64KEY;
    // The program only ever reads: any other right is refused, as for a user without it.
    if ((access & ~(REG_ACCESS_READ | views)) != 0) return REG_STATUS_ACCESS_DENIED;
    if ((access & views) == views) return 87; // ERROR_INVALID_PARAMETER

    Node* node = nullptr;
    if (parent == HKEY_LOCAL_MACHINE_ROOT) {
        // The view is chosen only when starting from the HKLM root; below an opened key the flags
        // are accepted but the search stays in that key's tree.
        node = (access & REG_ACCESS_WOW64_32KEY) != 0 ? &machine32_ : &machine64_;
    } else {
        node = node_of_handle(parent);
    }
    if (node == nullptr) return 6; // ERROR_INVALID_HANDLE
    if (path == nullptr) path = u"";
    for (const std::u16string& part : split(path)) {
        auto found = node->children.find(fold(part));
        if (part.empty() || found == node->children.end()) return REG_STATUS_FILE_NOT_FOUND;
        node = found->second.get();
    }
    if (node->denied) return REG_STATUS_ACCESS_DENIED;
    // Numbers count up and are not reused, so a handle used after its close is recognised as
    // unknown.
    result = next_handle_++;
    handles_[result] = node;
    return REG_STATUS_SUCCESS;
}

long FakeRegistry::query(RegHandle key, const char16_t* name, std::uint32_t& type, std::uint8_t* data,
                         std::uint32_t& size) {
    ++queries;
    Node* node = node_of_handle(key);
    if (node == nullptr) return 6; // ERROR_INVALID_HANDLE
    // Recorded before the lookup, so queries for values that do not exist are listed as well. A
    // query on an unknown handle is counted but not listed.
    queried.emplace_back(to_text(node->path), to_text(name == nullptr ? u"" : name));
    auto found = node->values.find(fold(name == nullptr ? u"" : name));
    if (found == node->values.end()) return REG_STATUS_FILE_NOT_FOUND;
    const Value& value = found->second;
    // An injected failure returns before `type` and `size` are touched.
    if (value.fail_status != 0) return value.fail_status;
    auto needed = static_cast<std::uint32_t>(value.bytes.size());
    // Set before the size checks, so the caller learns the type even when it only asks for the
    // size or its buffer is too small.
    type = value.type;
    // As RegQueryValueExW: without a buffer the size alone is a success; a buffer too
    // small gets the size needed and ERROR_MORE_DATA.
    if (data == nullptr) {
        size = needed;
        return REG_STATUS_SUCCESS;
    }
    if (size < needed) {
        size = needed;
        return REG_STATUS_MORE_DATA;
    }
    if (needed != 0) std::memcpy(data, value.bytes.data(), needed);
    size = needed;
    return REG_STATUS_SUCCESS;
}

long FakeRegistry::enum_subkey(RegHandle key, std::uint32_t index, char16_t* name, std::uint32_t& length) {
    ++enums;
    Node* node = node_of_handle(key);
    if (node == nullptr) return 6; // ERROR_INVALID_HANDLE
    // The end of the list is tested before injected failures, so a failing index cannot hide the
    // end from a caller that goes on counting.
    if (index >= node->children.size()) return REG_STATUS_NO_MORE_ITEMS;
    auto failure = node->enum_failures.find(index);
    if (failure != node->enum_failures.end()) return failure->second;
    // The map is ordered by folded name, so stepping `index` entries gives the enumeration order;
    // the name handed out is the stored spelling.
    auto child = node->children.begin();
    std::advance(child, index);
    const std::u16string& child_name = child->second->name;
    // `length` counts UTF-16 units and must include room for the terminator on entry, but excludes
    // it on return: "Steam" needs at least 6 and gives back 5.
    if (name == nullptr || length < child_name.size() + 1) return REG_STATUS_MORE_DATA;
    std::memcpy(name, child_name.data(), child_name.size() * sizeof(char16_t));
    name[child_name.size()] = u'\0';
    length = static_cast<std::uint32_t>(child_name.size());
    return REG_STATUS_SUCCESS;
}

long FakeRegistry::close(RegHandle key) {
    ++closes;
    auto found = handles_.find(key);
    // Roots have no entry in the table, so closing one counts as a bad close, like a second close
    // of the same handle.
    if (found == handles_.end()) {
        ++bad_closes;
        return 6; // ERROR_INVALID_HANDLE
    }
    handles_.erase(found);
    return REG_STATUS_SUCCESS;
}
