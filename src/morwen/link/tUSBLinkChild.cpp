#include "morwen/link/tUSBLinkChild.h"

#include <cstdint>
#include <mutex>

#include "morwen/driver/DeviceAccess.h"
#include "morwen/driver/DeviceAttributes.h"

namespace nQZMorwen100 {

namespace {

constexpr std::uint32_t kUnknownInterface = 0xFFFFFFFF;

}  // namespace

void tUSBLinkChild::refresh() {
    const std::scoped_lock device(subject_.device.lock);
    tStatus2 status;
    const std::uint32_t value =
        nDeviceQueries::getDeviceU32Attribute(subject_.context.session, subject_.device.client.get(),
                                              subject_.object, nDeviceAttribute::kUsbInterface, status);
    if (status.isNotFatal() && value != kUnknownInterface) interface_.set(value);
    noteFailedRead(subject_, status);
}

}  // namespace nQZMorwen100
