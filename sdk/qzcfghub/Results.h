// The framework's own result codes.
#pragma once

#include <windows.h>

/// Success: the request was carried out in the default mode rather than in the one asked for.
inline constexpr auto QVSYS_S_DEFAULT_MODE = static_cast<HRESULT>(0x00040370);

inline constexpr auto QVSYS_E_TYPE_MISMATCH = static_cast<HRESULT>(0x80040370);
inline constexpr auto QVSYS_E_PROP_NOT_EXIST = static_cast<HRESULT>(0x80040371);
inline constexpr auto QVSYS_E_URI_INVALID = static_cast<HRESULT>(0x80040372);
inline constexpr auto QVSYS_E_ITEM_NOT_EXIST = static_cast<HRESULT>(0x80040375);
inline constexpr auto QVSYS_E_INVALID_MODE = static_cast<HRESULT>(0x80040376);
inline constexpr auto QVSYS_E_REFRESH_PENDING = static_cast<HRESULT>(0x80040377);
inline constexpr auto QVSYS_E_NAME_INVALID = static_cast<HRESULT>(0x8004037A);
inline constexpr auto QVSYS_E_NAME_IN_USE = static_cast<HRESULT>(0x8004037B);
inline constexpr auto QVSYS_E_URI_UNAUTHORIZED = static_cast<HRESULT>(0x8004037D);
inline constexpr auto QVSYS_E_NAME_HAS_DEPENDENCIES = static_cast<HRESULT>(0x8004037E);
inline constexpr auto QVSYS_E_VALIDATION_VALUE = static_cast<HRESULT>(0x8004037F);
inline constexpr auto QVSYS_E_ITEM_NOT_PRESENT = static_cast<HRESULT>(0x80040383);
inline constexpr auto QVSYS_E_ITEM_SIMULATED = static_cast<HRESULT>(0x80040384);
inline constexpr auto QVSYS_E_FIRMWARE_STATE = static_cast<HRESULT>(0x80040385);
inline constexpr auto QVSYS_E_FIRMWARE_IMAGE_CORRUPT = static_cast<HRESULT>(0x80040387);
inline constexpr auto QVSYS_E_FIRMWARE_IMAGE_MISMATCH = static_cast<HRESULT>(0x80040388);
inline constexpr auto QVSYS_E_FIRMWARE_IMAGE_OLDER = static_cast<HRESULT>(0x80040389);
inline constexpr auto QVSYS_E_PASSWORD_INVALID = static_cast<HRESULT>(0x8004038E);
inline constexpr auto QVSYS_E_ITEM_PRESENT_NO_DELETE = static_cast<HRESULT>(0x8004038F);
