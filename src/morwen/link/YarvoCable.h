// The trigger-bus cables between boards. A cable is a storage object that lists its boards by name.
#pragma once

#include <string>

#include "morwen/driver/Types.h"

namespace nQZMorwen100 {

/// The identifier of the board's cable; empty when it is on none.
std::wstring getConnectedYARVOCable(const tReader& reader, const tSSGUID& board, tStatus2& status);

/// A cable goes with its last board.
void disconnectFromYARVOCable(tWriter& writer, const tSSGUID& board, const tSSGUID& cable, tStatus2& status);

/// An unused cable becomes simulated, or real, like its first board. Throws ValidationValueException for the
/// null GUID.
void connectToYARVOCable(tWriter& writer, const tSSGUID& board, bool boardIsSimulated, const tSSGUID& cable,
                         tStatus2& status);

}  // namespace nQZMorwen100
