#include "morwen/driver/ItemContext.h"

#include <algorithm>
#include <array>

#include "morwen/driver/StatusCodes.h"

namespace nQZMorwen100 {
namespace {

/// What the driver answers when there is nothing to read, now or at a later try: the driver has no such
/// attribute, interface or object, a device's node no such property, the device tree no such board, or the
/// device is not there to answer. A value stored with another type reads no better until its object changes,
/// and the storage reports that.
constexpr std::array kNothingToRead{nStatus::kAttributeNotSupported, nStatus::kInterfaceMissing,
                                    nStatus::kDeviceUnreachable,     nStatus::kDeviceRemoved,
                                    nStatus::kObjectNotFound,        nStatus::kNotFound,
                                    nStatus::kDeviceNotInTree,       nStatus::kWrongAttributeType};

}  // namespace

bool noteFailedRead(const tItemSubject& subject, const tStatus2& status) noexcept {
    if (status.isNotFatal() || std::ranges::find(kNothingToRead, status.code) != kNothingToRead.end())
        return false;
    subject.readFailed = true;
    return true;
}

}  // namespace nQZMorwen100
