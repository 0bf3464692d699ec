#include "qzjarvel/NetworkConfigTimeout.h"

#include <windows.h>

namespace nQZMorwen100::nQZJARVEL_1_0 {
namespace {

constexpr const char* kDriverKey = R"(Software\Halvern\QZ-Quenta\CurrentVersion)";
constexpr const char* kTimeoutValue = "NetworkConfigTimeout";
constexpr std::int32_t kDefaultTimeout = 3000;

}  // namespace

std::int32_t getNetworkConfigTimeout() noexcept {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDriverKey, 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) {
        return kDefaultTimeout;
    }
    std::int32_t timeout = 0;
    DWORD type = 0;
    DWORD size = sizeof timeout;
    const LONG result =
        RegQueryValueExA(key, kTimeoutValue, nullptr, &type, reinterpret_cast<BYTE*>(&timeout), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_DWORD ? timeout : kDefaultTimeout;
}

}  // namespace nQZMorwen100::nQZJARVEL_1_0
