#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "standin/qzzelku/CallerOwned.h"
#include "standin/win32/Encoding.h"
#include "standin/win32/LastError.h"

using namespace standin::win32;

struct Win32Key : standin::CallerOwned {
    std::wstring path;
    REGSAM access = 0;
};

namespace {

struct Value {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

using Values = std::map<std::wstring, Value>;

constexpr std::wstring_view kSoftware = L"software\\";
constexpr std::wstring_view k32BitSoftware = L"software\\wow6432node\\";

std::mutex mutex;  ///< Guards the keys.

/// By path: in lower case, with a separator after every name.
std::map<std::wstring, Values> keys;

std::wstring folded(LPCWSTR name) {
    std::wstring text = name ? name : L"";
    for (wchar_t& unit : text) {
        if (unit >= L'A' && unit <= L'Z') unit += L'a' - L'A';
    }
    return text;
}

std::wstring resolve(HKEY parent, LPCWSTR below, REGSAM access) {
    std::wstring path = (parent == HKEY_LOCAL_MACHINE ? L"" : parent->path) + folded(below);
    if (!path.ends_with(L'\\')) path += L'\\';
    if ((access & KEY_WOW64_32KEY) != 0 && path.starts_with(kSoftware) && !path.starts_with(k32BitSoftware)) {
        path.replace(0, kSoftware.size(), k32BitSoftware);
    }
    return path;
}

LSTATUS makeHandle(std::wstring path, REGSAM access, HKEY* key) {
    *key = new Win32Key{{}, std::move(path), access};
    return *key ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY;
}

LSTATUS open(std::string_view call, HKEY parent, LPCWSTR below, REGSAM access, HKEY* key) {
    if (!key) return ERROR_INVALID_PARAMETER;
    *key = nullptr;
    if (!parent) return ERROR_INVALID_HANDLE;
    if (const LONG error = injectedError(call)) return error;
    std::wstring path = resolve(parent, below, access);
    const std::lock_guard lock(mutex);
    return keys.contains(path) ? makeHandle(std::move(path), access, key) : ERROR_FILE_NOT_FOUND;
}

/// Runs `action` on the values of a key that was opened with the right `needed`.
template <class Action>
LSTATUS withValues(HKEY key, REGSAM needed, const Action& action) {
    if (!key || key == HKEY_LOCAL_MACHINE) return ERROR_INVALID_HANDLE;
    if ((key->access & needed) == 0) return ERROR_ACCESS_DENIED;
    const std::lock_guard lock(mutex);
    const auto found = keys.find(key->path);
    return found == keys.end() ? ERROR_FILE_NOT_FOUND : action(found->second);
}

LSTATUS read(std::string_view call, HKEY key, LPCWSTR name, Value& value) {
    if (const LONG error = injectedError(call)) return error;
    return withValues(key, KEY_QUERY_VALUE, [&](const Values& values) {
        const auto found = values.find(folded(name));
        if (found == values.end()) return ERROR_FILE_NOT_FOUND;
        value = found->second;
        return ERROR_SUCCESS;
    });
}

LSTATUS deliver(const Value& value, DWORD* type, BYTE* data, DWORD* size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    if (type) *type = value.type;
    if (!size) return ERROR_SUCCESS;
    const bool fits = value.bytes.size() <= *size;
    *size = static_cast<DWORD>(value.bytes.size());
    if (data && !fits) return ERROR_MORE_DATA;
    if (data) std::ranges::copy(value.bytes, data);
    return ERROR_SUCCESS;
}

void narrowText(Value& value) {
    if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) return;
    std::wstring wide(value.bytes.size() / sizeof(wchar_t), L'\0');
    pimmCopyMemory(wide.data(), value.bytes.data(), wide.size() * sizeof(wchar_t));
    const std::string narrow = toAnsi(wide);
    value.bytes.assign(narrow.begin(), narrow.end());
}

}  // namespace

LSTATUS RegOpenKeyExA(HKEY parent, LPCSTR path, DWORD, REGSAM access, HKEY* key) {
    return open(__func__, parent, fromAnsi(path ? path : "").c_str(), access, key);
}

LSTATUS RegOpenKeyExW(HKEY parent, LPCWSTR path, DWORD, REGSAM access, HKEY* key) {
    return open(__func__, parent, path, access, key);
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    Value value;
    if (const LSTATUS error = read(__func__, key, fromAnsi(name ? name : "").c_str(), value)) return error;
    narrowText(value);
    return deliver(value, type, data, size);
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    Value value;
    if (const LSTATUS error = read(__func__, key, name, value)) return error;
    return deliver(value, type, data, size);
}

LSTATUS RegCloseKey(HKEY key) {
    if (!key) return ERROR_INVALID_HANDLE;
    if (key != HKEY_LOCAL_MACHINE) delete key;
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExW(HKEY parent, LPCWSTR path, DWORD, LPWSTR, DWORD, REGSAM access, void*, HKEY* key,
                        DWORD*) {
    std::wstring whole = resolve(parent, path, access);
    const std::lock_guard lock(mutex);
    for (std::size_t end = 0; end < whole.size(); ++end) {
        if (whole[end] == L'\\') keys.try_emplace(whole.substr(0, end + 1));
    }
    return makeHandle(std::move(whole), access, key);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    return withValues(key, KEY_SET_VALUE, [&](Values& values) {
        values[folded(name)] = {type, {data, data + size}};
        return ERROR_SUCCESS;
    });
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name) {
    return withValues(key, KEY_SET_VALUE, [&](Values& values) {
        return values.erase(folded(name)) != 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LSTATUS RegDeleteTreeW(HKEY parent, LPCWSTR path) {
    const std::wstring top = resolve(parent, path, 0);
    const std::lock_guard lock(mutex);
    const auto erased = std::erase_if(keys, [&](const auto& key) { return key.first.starts_with(top); });
    return erased != 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}
