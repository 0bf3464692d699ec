#include "standin/rig/RuntimeRegistration.h"

#include <windows.h>

#include <array>
#include <stdexcept>
#include <string>

namespace standin::rig {
namespace {

constexpr const wchar_t* kKey = L"Software\\Halvern\\Panorel";
constexpr const wchar_t* kValue = L"CurrentQvsPath";

std::wstring runtimeFolder() {
    std::array<char, MAX_PATH> narrow{};
    std::array<wchar_t, MAX_PATH> wide{};
    const HMODULE library = GetModuleHandleW(L"quentarig.dll");
    const DWORD length = library ? GetModuleFileNameA(library, narrow.data(), MAX_PATH) : 0;
    if (length == 0 || length >= MAX_PATH ||
        !MultiByteToWideChar(CP_ACP, 0, narrow.data(), -1, wide.data(), MAX_PATH)) {
        throw std::runtime_error("the folder of the rig's library cannot be found");
    }
    const std::wstring path = wide.data();
    const std::size_t separator = path.find_last_of(L"\\/");
    return path.substr(0, separator + 1) + L"panorel" + path.at(separator);
}

}  // namespace

RuntimeRegistration::RuntimeRegistration() {
    registry_.setString(RegistryView::kNative, kKey, kValue, runtimeFolder());
}

// The registry may outlive this fixture, if a test has one of its own.
RuntimeRegistration::~RuntimeRegistration() {
    try {
        registry_.remove(RegistryView::kNative, kKey, kValue);
    } catch (const std::exception&) {
        return;
    }
}

}  // namespace standin::rig
