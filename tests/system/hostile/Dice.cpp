#include "tests/system/hostile/Dice.h"

#include <array>
#include <bit>
#include <limits>

#include "tools/host/TagNames.h"

namespace host {
namespace {

/// Each of these means something to some property of the lab.
constexpr std::array kFamiliarTexts{L"Fresh",      L"Dev2",     L"lark",        L"PXI2",       L"Status",
                                    L"ai3",        L"Dev1/ao0", L"port0/line0", L"192.0.2.10", L"192.0.2.20",
                                    L"QZ Wren-21", L"Clamp-37", L"Halvern",     L"3221225472"};
constexpr std::array kNearMisses{L"dev1",
                                 L"Name_4294967295",
                                 L"PXI",
                                 L"PXI-1",
                                 L"PXI99999999999999999999",
                                 L"ai99999999999",
                                 L"QZ ",
                                 L"-1",
                                 L"{}"};
constexpr std::array kOddTexts{L"",
                               L" ",
                               L"_",
                               L"//",
                               L"%s%n%ls",
                               L"\"\\\n\t\x7F",
                               L"\u00DF\u0130\uFB03",
                               L"\xD800",
                               L"\xDC00\xD800",
                               L"\xFFFF"};

}  // namespace

std::uint32_t Dice::number() {
    if (oneIn(2)) return static_cast<std::uint32_t>(below(5));
    if (oneIn(8)) return static_cast<std::uint32_t>(engine_());
    return among({7U, 13U, 16U, 255U, 0x0407U, 0x0411U, 4094U, 4095U, 4096U, 7000U, 65536U, 0x7FFFFFFFU,
                  0x80000000U, 0xFFFFFFFEU, 0xFFFFFFFFU});
}

double Dice::real() {
    using Limits = std::numeric_limits<double>;
    return among({0.0, -0.0, 1.0, 4.5, -1e9, Limits::denorm_min(), Limits::max(), Limits::lowest(),
                  Limits::infinity(), Limits::quiet_NaN()});
}

GUID Dice::guid() {
    return oneIn(2) ? GUID{} : std::bit_cast<GUID>(std::array{engine_(), engine_()});
}

tSSTimeAbsolute Dice::time() {
    using Limits = std::numeric_limits<std::int64_t>;
    constexpr std::int64_t kNewYear1970 = 2'082'844'800;
    constexpr std::int64_t kNewYear2040 = 4'291'833'600;
    constexpr std::int64_t kNewYear10000 = 255'485'145'600;
    const auto anyTime = static_cast<std::int64_t>(engine_() >> below(64));
    return {among<std::uint64_t>({0, 1, ~std::uint64_t{0}}),
            among<std::int64_t>({0, -1, kNewYear1970 - 1, kNewYear2040, kNewYear10000, Limits::min(),
                                 Limits::max(), anyTime})};
}

std::wstring Dice::text() {
    const std::wstring text = oneIn(2)   ? among(kFamiliarTexts)
                              : oneIn(2) ? among(kNearMisses)
                                         : among(kOddTexts);
    return oneIn(4) ? spoil(text) : text;
}

std::wstring Dice::spoil(std::wstring text) {
    const std::size_t place = below(text.size() + 1);
    const wchar_t odd = among({L'\0', L' ', L'9', L'a', L'{', L'/', L'_', L'\u00DF', L'\xD800', L'\xFFFF'});
    switch (below(4)) {
    case 0: return text.erase(place);
    case 1: return text.replace(place, 1, 1, odd);
    case 2: return text.insert(place, 1, odd);
    default: return text.insert(place, oneIn(8) ? 70'000 : 300, odd);
    }
}

std::uint32_t Dice::tag() {
    if (oneIn(16)) return number();
    const std::uint32_t property = among(kTagNames).tag;
    return oneIn(4) ? property + (number() & kIndexBits) : property;
}

PropertyValue Dice::valueOfType(std::size_t type) {
    switch (type + qvSysPropertyTypeBool) {
    case qvSysPropertyTypeBool: return oneIn(2);
    case qvSysPropertyTypeLong: return signedNumber();
    case qvSysPropertyTypeULong: return number();
    case qvSysPropertyTypeDouble: return real();
    case qvSysPropertyTypeGuid: return guid();
    case qvSysPropertyTypeString: return text();
    default: return time();
    }
}

}  // namespace host
