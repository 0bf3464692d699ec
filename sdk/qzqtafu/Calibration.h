// Calibration and temperature. These find their device by name, in the local storage when `host` is empty,
// and take the storage's lock themselves.
#pragma once

#include <cstdint>
#include <string>

#include "Linkage.h"
#include "qzqtafu/Types.h"

namespace nQZKBJ100 {

enum class tEndCalAction : std::int32_t { kCommit = 0, kCancel = 1 };

}  // namespace nQZKBJ100

namespace nQZKVQA100 {

using nQZTRQ100::tStatus2;

/// The device's temperature; -50103 when it has none.
QZQTAFU_API void get223B(const std::string& host, const std::wstring& device, double& temperature,
                         tStatus2& status);

// The last self-calibration.
QZQTAFU_API void get1862(const std::string& host, const std::wstring& device, tSSTimeAbsolute* date,
                         tStatus2& status);
QZQTAFU_API void get1864(const std::string& host, const std::wstring& device, double& temperature,
                         tStatus2& status);

// The last external calibration.
QZQTAFU_API void get1861(const std::string& host, const std::wstring& device,
                         nQZQTAS100::tCaseInsensitiveBasicString& note, tStatus2& status);
QZQTAFU_API void get1865(const std::string& host, const std::wstring& device, tSSTimeAbsolute* date,
                         tStatus2& status);
QZQTAFU_API void set1865(const std::string& host, const std::wstring& device, const tSSTimeAbsolute& date,
                         tStatus2& status);
QZQTAFU_API void get1867(const std::string& host, const std::wstring& device, double& temperature,
                         tStatus2& status);
QZQTAFU_API void get1868(const std::string& host, const std::wstring& device, std::uint32_t& intervalMonths,
                         tStatus2& status);
QZQTAFU_API void get3056(const std::string& host, const std::wstring& device, tSSTimeAbsolute* dueDate,
                         tStatus2& status);
QZQTAFU_API void set3056(const std::string& host, const std::wstring& device, const tSSTimeAbsolute& dueDate,
                         tStatus2& status);

QZQTAFU_API void QVAPISelfCalibrate(const std::string& host, const std::wstring& device, tStatus2& status);
QZQTAFU_API void QVAPIInitExtCal(const std::wstring& device, const std::wstring& password,
                                 std::uint32_t& session, tStatus2& status);
QZQTAFU_API void QVAPICloseExtCal(std::uint32_t session, nQZKBJ100::tEndCalAction action, tStatus2& status);
QZQTAFU_API void QVAPIChangeExtCalPassword(const std::wstring& device, const std::wstring& password,
                                           const std::wstring& newPassword, tStatus2& status);

}  // namespace nQZKVQA100
