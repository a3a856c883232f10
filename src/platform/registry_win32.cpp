// The registry calls through advapi32.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdint>

#include "platform/registry_win32.hpp"

namespace {

// The program's root values are the numbers Windows gives its predefined keys, but the
// HKEY constants are sign-extended pointers on 64-bit Windows, so they are mapped by name.
HKEY to_hkey(RegHandle handle) {
    if (handle == HKEY_CURRENT_USER_ROOT) return HKEY_CURRENT_USER;
    if (handle == HKEY_LOCAL_MACHINE_ROOT) return HKEY_LOCAL_MACHINE;
    return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(handle));
}

const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

} // namespace

long Win32Registry::open(RegHandle parent, const char16_t* path, std::uint32_t access, RegHandle& result) {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(to_hkey(parent), wide(path), 0, static_cast<REGSAM>(access), &key);
    if (status == ERROR_SUCCESS) result = static_cast<RegHandle>(reinterpret_cast<std::uintptr_t>(key));
    return status;
}

long Win32Registry::query(RegHandle key, const char16_t* name, std::uint32_t& type, std::uint8_t* data,
                          std::uint32_t& size) {
    DWORD value_type = 0;
    DWORD value_size = size;
    LSTATUS status = RegQueryValueExW(to_hkey(key), wide(name), nullptr, &value_type, data, &value_size);
    type = value_type;
    size = value_size;
    return status;
}

long Win32Registry::enum_subkey(RegHandle key, std::uint32_t index, char16_t* name, std::uint32_t& length) {
    DWORD name_length = length;
    LSTATUS status = RegEnumKeyExW(to_hkey(key), index, reinterpret_cast<wchar_t*>(name), &name_length, nullptr,
                                   nullptr, nullptr, nullptr);
    length = name_length;
    return status;
}

long Win32Registry::close(RegHandle key) { return RegCloseKey(to_hkey(key)); }
