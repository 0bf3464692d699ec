// The storage's side of the change feed.
#pragma once

#include <vector>

#include "Linkage.h"
#include "qzzelku/Types.h"

namespace standin {

struct Change {
    enum class Kind { kAdded, kModified, kRemoved };

    Kind kind;
    tSSGUID object;
    tSSGUID productClass;
};

using Changes = std::vector<Change>;

/// Queues one batch. It is dropped if it is empty, or if nobody is subscribed.
void publishChanges(Changes batch);

/// Returns once every batch that has been queued so far is delivered or dropped.
QZQTAFU_API void waitForChanges() noexcept;

}  // namespace standin
