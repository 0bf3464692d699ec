#include "standin/qzqtafu/Text.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace standin {

std::string toUtf8(std::wstring_view text) {
    constexpr std::size_t kMostBytesPerUnit = 4;
    std::string out(text.size() * kMostBytesPerUnit, '\0');
    if (text.empty()) return out;
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                           static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::wstring fromUtf8(std::string_view text) {
    std::wstring out(text.size(), L'\0');
    if (text.empty()) return out;
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                           static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::wstring folded(std::wstring_view name) {
    std::wstring out(name);
    for (wchar_t& letter : out) {
        if (letter >= L'A' && letter <= L'Z') letter = static_cast<wchar_t>(letter - L'A' + L'a');
    }
    return out;
}

std::string guidText(const tSSGUID& guid) {
    GUID fields;
    std::memcpy(&fields, guid.words.data(), sizeof fields);
    const auto* tail = fields.Data4;
    std::array<char, sizeof "{00000000-0000-0000-0000-000000000000}"> text{};
    std::snprintf(text.data(), text.size(), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  guid.words[0], fields.Data2, fields.Data3, tail[0], tail[1], tail[2], tail[3], tail[4],
                  tail[5], tail[6], tail[7]);
    return text.data();
}

tSSGUID guidFromSeed(std::string_view seed) noexcept {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
    constexpr std::uint32_t kVersionMask = 0xF0000000;
    constexpr std::uint32_t kVersion4 = 0x40000000;

    tSSGUID guid;
    std::uint64_t state = 1;
    for (std::uint32_t& word : guid.words) {
        for (const char byte : seed) {
            state = (state ^ static_cast<unsigned char>(byte)) * kMultiplier;
            state ^= state >> 32;
        }
        word = static_cast<std::uint32_t>(state);
    }
    guid.words[1] = (guid.words[1] & ~kVersionMask) | kVersion4;
    return guid;
}

}  // namespace standin
