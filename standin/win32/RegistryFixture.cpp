#include "standin/win32/RegistryFixture.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>

#include "standin/qzzelku/TestWork.h"
#include "standin/win32/PrivateRegistry.h"

namespace standin {
namespace {

struct KeyCloser {
    void operator()(HKEY key) const noexcept { RegCloseKey(key); }
};

using Key = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

std::mutex mutex;  ///< Guards the count.
int liveFixtures = 0;

void check(LSTATUS result) {
    if (result != ERROR_SUCCESS) throw std::runtime_error("registry error " + std::to_string(result));
}

REGSAM writeAccess(RegistryView view) {
    return KEY_SET_VALUE | static_cast<REGSAM>(view);
}

}  // namespace

RegistryFixture::RegistryFixture() {
    const TestWork testWork;
    const std::lock_guard lock(mutex);
    if (liveFixtures == 0) openPrivateRegistry();
    ++liveFixtures;
}

RegistryFixture::~RegistryFixture() {
    const TestWork testWork;
    const std::lock_guard lock(mutex);
    if (--liveFixtures == 0) closePrivateRegistry();
}

void RegistryFixture::setString(RegistryView view, const std::wstring& key, const std::wstring& name,
                                const std::wstring& value) {
    setBytes(view, key, name, REG_SZ, std::as_bytes(std::span(value.c_str(), value.size() + 1)));
}

void RegistryFixture::setDword(RegistryView view, const std::wstring& key, const std::wstring& name,
                               std::uint32_t value) {
    setBytes(view, key, name, REG_DWORD, std::as_bytes(std::span(&value, 1)));
}

void RegistryFixture::setBytes(RegistryView view, const std::wstring& key, const std::wstring& name,
                               DWORD type, std::span<const std::byte> value) {
    const TestWork testWork;
    HKEY created = nullptr;
    check(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, REG_OPTION_VOLATILE, writeAccess(view),
                          nullptr, &created, nullptr));
    check(RegSetValueExW(Key(created).get(), name.c_str(), 0, type,
                         reinterpret_cast<const BYTE*>(value.data()), static_cast<DWORD>(value.size())));
}

void RegistryFixture::remove(RegistryView view, const std::wstring& key, const std::wstring& name) {
    const TestWork testWork;
    HKEY opened = nullptr;
    LSTATUS result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, writeAccess(view), &opened);
    if (result == ERROR_SUCCESS) result = RegDeleteValueW(Key(opened).get(), name.c_str());
    if (result != ERROR_FILE_NOT_FOUND) check(result);
}

}  // namespace standin
