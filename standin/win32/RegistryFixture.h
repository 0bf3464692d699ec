// Fills HKEY_LOCAL_MACHINE for a test or the rig (target `registry_fixture`). The values are private to this
// process; a real machine's registry is never written.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

namespace standin {

enum class RegistryView : REGSAM { kNative = KEY_WOW64_64KEY, k32Bit = KEY_WOW64_32KEY };

/// Several may live at once, and share one registry: it is empty when the first is made, and what was
/// written goes with the last. Every failure throws std::runtime_error, as does construction on a real
/// Windows system. A key is a path below SOFTWARE, such as L"SOFTWARE\\Maker\\Product".
class RegistryFixture {
public:
    RegistryFixture();
    ~RegistryFixture();

    RegistryFixture(const RegistryFixture&) = delete;
    RegistryFixture& operator=(const RegistryFixture&) = delete;

    void setString(RegistryView view, const std::wstring& key, const std::wstring& name,
                   const std::wstring& value);
    void setDword(RegistryView view, const std::wstring& key, const std::wstring& name, std::uint32_t value);
    void setBytes(RegistryView view, const std::wstring& key, const std::wstring& name, DWORD type,
                  std::span<const std::byte> value);

    /// Does nothing when there is no such value. The key stays.
    void remove(RegistryView view, const std::wstring& key, const std::wstring& name);
};

}  // namespace standin
