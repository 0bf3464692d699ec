// Device operations that take the device's GUID. Time-outs are in milliseconds.
#pragma once

#include <cstdint>
#include <string>

#include "Linkage.h"
#include "qzqtafu/iDeviceClient.h"

namespace nQZWQJ100::nDeviceAccessor {

/// `client` may be null. `value` is left as it was when the attribute cannot be read.
QZQTAFU_API void getDeviceU32Attribute(nQZKVQ100::iStorageSession* session, iDeviceClient* client,
                                       const tSSGUID& device, tAttributeID attribute, std::uint32_t& value,
                                       tStatus2& status);

QZQTAFU_API void waitForDeviceToLoad(const nQZKVQ100::tURL& storage, const tSSGUID& device,
                                     std::int32_t timeout, tStatus2& status);
QZQTAFU_API bool isNetworkDeviceReachable(nQZKVQ100::iStorageSession* session, const tSSGUID& device,
                                          const tSSGUID& productClass, std::int32_t timeout,
                                          tStatus2& status);

/// -201420 when another host holds the device, unless `takeOver` is 1.
QZQTAFU_API void reserveNetworkDevice(const nQZKVQ100::tURL& storage, const tSSGUID& device,
                                      std::uint32_t takeOver, std::int32_t timeout, tStatus2& status);
QZQTAFU_API void unreserveNetworkDevice(const nQZKVQ100::tURL& storage, const tSSGUID& device,
                                        std::int32_t timeout, tStatus2& status);

}  // namespace nQZWQJ100::nDeviceAccessor

namespace nQZWXJ100 {

/// 7000 when this host holds the device, 7001 when none does, 7002 when another does.
QZQTAFU_API std::uint32_t getNetworkDeviceReservationStatus(const std::wstring& host, const tSSGUID& device,
                                                            std::int32_t timeout,
                                                            nQZTRQ100::tStatus2& status);
QZQTAFU_API void unreserveNetworkDevice(const std::wstring& host, const tSSGUID& device, std::int32_t timeout,
                                        nQZTRQ100::tStatus2& status);

}  // namespace nQZWXJ100
