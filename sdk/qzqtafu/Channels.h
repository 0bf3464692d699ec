// A device's channels, named "device/channel", and the states that they take at power-up. These find their
// device by name, in the local storage when `host` is empty, and take the storage's lock themselves. Lists
// that travel together are parallel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Linkage.h"
#include "qzqtafu/Types.h"

namespace nQZKVQA100 {

using nQZTRQ100::tStatus2;

QZQTAFU_API void get231E(const std::wstring& device, std::vector<std::wstring>& analogInputs,
                         tStatus2& status);
QZQTAFU_API void get231F(const std::wstring& device, std::vector<std::wstring>& analogOutputs,
                         tStatus2& status);
QZQTAFU_API void get2320(const std::wstring& device, std::vector<std::wstring>& digitalLines,
                         tStatus2& status);

/// One text that names all the channels.
QZQTAFU_API void cpVectorToStringWc(const std::vector<std::wstring>& channels, std::wstring& text,
                                    tStatus2& status);

QZQTAFU_API void QVAPIGetPowerUpStatesDigital(const std::wstring& host, const std::wstring& device,
                                              std::vector<std::wstring>& lines,
                                              std::vector<std::int32_t>& states, tStatus2& status);
QZQTAFU_API void QVAPISetPowerUpStatesDigital(const std::wstring& host, const std::wstring& device,
                                              const std::vector<std::wstring>& lines,
                                              const std::vector<std::int32_t>& states, tStatus2& status);
QZQTAFU_API void QVAPIGetPowerUpStatesDigitalLogicFamily(const std::wstring& host, const std::wstring& device,
                                                         std::int32_t& family, tStatus2& status);
QZQTAFU_API void QVAPISetPowerUpStatesDigitalLogicFamily(const std::wstring& host, const std::wstring& device,
                                                         std::int32_t family, tStatus2& status);
QZQTAFU_API void QVAPIGetPullUpPullDownDigital(const std::wstring& host, const std::wstring& device,
                                               std::vector<std::wstring>& lines,
                                               std::vector<std::int32_t>& settings, tStatus2& status);
QZQTAFU_API void QVAPISetPullUpPullDownDigital(const std::wstring& host, const std::wstring& device,
                                               const std::vector<std::wstring>& lines,
                                               const std::vector<std::int32_t>& settings, tStatus2& status);
QZQTAFU_API void QVAPIGetSubsetPowerUpStatesWithOutputTypeStaticAO(
    const std::wstring& host, const std::wstring& channelText, std::vector<std::wstring>& channels,
    std::vector<double>& values, std::vector<std::int32_t>& outputTypes, tStatus2& status);
QZQTAFU_API void QVAPISetSubsetPowerUpStatesWithOutputTypeStaticAO(
    const std::wstring& host, const std::vector<std::wstring>& channels, const std::vector<double>& values,
    const std::vector<std::int32_t>& outputTypes, tStatus2& status);

}  // namespace nQZKVQA100
