#include "morwen/driver/ItemContext.h"

#include <algorithm>
#include <array>

#include "morwen/driver/StatusCodes.h"

namespace nQZMorwen100 {
namespace {

/// What the driver answers when there is nothing to read, now or at a later try.
/// A device that the device tree does not list is not among them: a node that could not be read is passed
/// over.
constexpr std::array kNothingToRead{nStatus::kAttributeNotSupported, nStatus::kInterfaceMissing,
                                    nStatus::kDeviceUnreachable,     nStatus::kDeviceRemoved,
                                    nStatus::kObjectNotFound,        nStatus::kNotFound,
                                    nStatus::kWrongAttributeType};

}  // namespace

bool noteFailedRead(const tItemSubject& subject, const tStatus2& status) noexcept {
    if (status.isNotFatal() || std::ranges::find(kNothingToRead, status.code) != kNothingToRead.end())
        return false;
    subject.readFailed = true;
    return true;
}

}  // namespace nQZMorwen100
