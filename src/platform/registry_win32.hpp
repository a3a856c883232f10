// The registry calls on Windows, through advapi32.
#pragma once

#include "platform/platform.hpp"

// RegOpenKeyExW, RegQueryValueExW, RegEnumKeyExW and RegCloseKey, unchanged. A handle is
// the HKEY's value; the two roots are HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
class Win32Registry : public RegistryApi {
public:
    long open(RegHandle parent, const char16_t* path, std::uint32_t access, RegHandle& result) override;
    long query(RegHandle key, const char16_t* name, std::uint32_t& type, std::uint8_t* data,
               std::uint32_t& size) override;
    long enum_subkey(RegHandle key, std::uint32_t index, char16_t* name, std::uint32_t& length) override;
    long close(RegHandle key) override;
};
