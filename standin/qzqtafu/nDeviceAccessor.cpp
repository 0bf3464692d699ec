#include "qzqtafu/nDeviceAccessor.h"

#include "standin/qzqtafu/DeviceAccess.h"

using namespace standin;

namespace {

Reservation& reservationOf(const DeviceAccess& device) {
    return partOf(device.live().network).reservation;
}

void unreserve(const tSSGUID& device, std::int32_t timeout, tStatus2& status) noexcept {
    deviceCall("unreserveNetworkDevice", localStorage().get(), device, status,
               [&](const DeviceAccess& found) {
                   require(reservationOf(found) != Reservation::kAnother, statuses::kReservedByAnother);
                   reservationOf(found) = Reservation::kNone;
                   found.journal(timeout);
               });
}

}  // namespace

namespace nQZWQJ100::nDeviceAccessor {

void getDeviceU32Attribute(nQZKVQ100::iStorageSession* session, iDeviceClient*, const tSSGUID& device,
                           tAttributeID attribute, std::uint32_t& value, tStatus2& status) {
    deviceCall("getDeviceU32Attribute", storageOf(session), device, status, [&](const DeviceAccess& found) {
        readValue(found.live().attributes, attribute, value, status);
    });
}

void waitForDeviceToLoad(const nQZKVQ100::tURL&, const tSSGUID& device, std::int32_t, tStatus2& status) {
    deviceCall("waitForDeviceToLoad", localStorage().get(), device, status,
               [](const DeviceAccess& found) { require(found.object.present, statuses::kAbsent); });
}

bool isNetworkDeviceReachable(nQZKVQ100::iStorageSession* session, const tSSGUID& device, const tSSGUID&,
                              std::int32_t, tStatus2& status) {
    return deviceCall("isNetworkDeviceReachable", storageOf(session), device, status,
                      [](const DeviceAccess& found) {
                          return found.object.present && partOf(found.state.network).reachable;
                      });
}

void reserveNetworkDevice(const nQZKVQ100::tURL&, const tSSGUID& device, std::uint32_t takeOver,
                          std::int32_t timeout, tStatus2& status) {
    deviceCall("reserveNetworkDevice", localStorage().get(), device, status, [&](const DeviceAccess& found) {
        require(reservationOf(found) != Reservation::kAnother || takeOver == 1, statuses::kReservedByAnother);
        reservationOf(found) = Reservation::kOurs;
        found.journal(takeOver, timeout);
    });
}

void unreserveNetworkDevice(const nQZKVQ100::tURL&, const tSSGUID& device, std::int32_t timeout,
                            tStatus2& status) {
    unreserve(device, timeout, status);
}

}  // namespace nQZWQJ100::nDeviceAccessor

namespace nQZWXJ100 {

std::uint32_t getNetworkDeviceReservationStatus(const std::wstring&, const tSSGUID& device, std::int32_t,
                                                tStatus2& status) {
    return deviceCall(
        "getNetworkDeviceReservationStatus", localStorage().get(), device, status,
        [](const DeviceAccess& found) { return static_cast<std::uint32_t>(reservationOf(found)); });
}

void unreserveNetworkDevice(const std::wstring&, const tSSGUID& device, std::int32_t timeout,
                            tStatus2& status) {
    unreserve(device, timeout, status);
}

}  // namespace nQZWXJ100
