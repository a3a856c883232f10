// The registry case tables: keys and values written in raw form and what the registry reading
// layer must give for them, run against the in-memory registry and against the real one.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

// Where a case's key lives: under HKCU, or under HKLM\SOFTWARE in the 64-bit or the 32-bit view.
enum class CaseTree { CurrentUser, Machine64, Machine32 };

// Writes the keys and values of the cases into one registry, each tree under a key of the
// test's own. Paths and value names are UTF-8 with '\' between levels, relative to that key.
class RegistryCaseWriter {
public:
    virtual ~RegistryCaseWriter() = default;
    // The calls the layer reads through.
    virtual RegistryApi& api() = 0;
    // The path of the test's own key in `tree`, from HKCU or HKLM. Machine64 and Machine32
    // give the same path, which each view leads to a key of its own.
    virtual std::string base(CaseTree tree) = 0;
    // Creates the key at `path` and its parents.
    virtual void add_key(CaseTree tree, std::string_view path) = 0;
    // Creates subkey `name` of `parent` with `name` given as raw UTF-16 units, so that a name
    // holding an unpaired surrogate can be stored.
    virtual void add_key_utf16(CaseTree tree, std::string_view parent, std::u16string_view name) = 0;
    // Stores value `name` of the key at `path` with `type` and exactly `bytes`; creates the key.
    virtual void set_value(CaseTree tree, std::string_view path, std::string_view name, std::uint32_t type,
                           std::string_view bytes) = 0;
};

// One table of cases: writes its keys through the writer, reads them back through the layer
// and checks every row, with GoogleTest expectations.
struct RegistryCaseGroup {
    const char* name;
    void (*run)(RegistryCaseWriter& writer);
};

// Every table, for a TEST_P over a writer.
const std::vector<RegistryCaseGroup>& registry_case_groups();

inline void PrintTo(const RegistryCaseGroup& group, std::ostream* out) { *out << group.name; }

// `units` as little-endian bytes, exactly as given (no terminator added).
std::string utf16le(std::u16string_view units);
