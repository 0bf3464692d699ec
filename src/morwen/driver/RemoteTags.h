// The properties of the items that a network device's own system serves.
#pragma once

#include <cstdint>
#include <string>

#include "expkit/propbag/Tag.h"

namespace nQZMorwen100::nRemoteTag {

using expkit::Tag;

inline constexpr Tag<std::wstring> kResource{0x1000000};  ///< Where the item is, as "//host/path".
inline constexpr Tag<std::uint32_t> kItemKind{0x103A000};
inline constexpr std::uint32_t kItemKindSystem = 4;
inline constexpr std::uint32_t kItemKindInterface = 5;

// The system itself.
inline constexpr Tag<std::wstring> kHostName{0x101F000};
inline constexpr Tag<std::wstring> kSystemText1{0x103C000};
inline constexpr Tag<std::wstring> kSystemText2{0x103D000};

// One network interface; see tNetworkInterfaceRecord.
inline constexpr Tag<std::wstring> kInterfaceName{0x101D000};
inline constexpr Tag<std::uint32_t> kVariant{0xD12C000};
inline constexpr Tag<std::uint32_t> kValue02{0xD102000};
inline constexpr Tag<std::uint32_t> kValue03{0xD103000};
inline constexpr Tag<std::wstring> kText04{0xD104000};
inline constexpr Tag<std::uint32_t> kValue05{0xD105000};
inline constexpr Tag<std::uint32_t> kValue06{0xD106000};
inline constexpr Tag<std::wstring> kText07{0xD107000};
inline constexpr Tag<std::wstring> kText09{0xD109000};
inline constexpr Tag<std::wstring> kText0A{0xD10A000};
inline constexpr Tag<std::wstring> kText0B{0xD10B000};
inline constexpr Tag<std::uint32_t> kValue0F{0xD10F000};
inline constexpr Tag<std::uint32_t> kValue10{0xD110000};
inline constexpr Tag<std::uint32_t> kValue11{0xD111000};
inline constexpr Tag<std::uint32_t> kValue17{0xD117000};
inline constexpr Tag<std::wstring> kText37{0xD137000};
inline constexpr Tag<std::uint32_t> kValue48{0xD148000};

}  // namespace nQZMorwen100::nRemoteTag
