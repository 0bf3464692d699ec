// The "remoteSystems" of a rig.
#pragma once

#include <vector>

#include "standin/qzcfghub/RemoteSystems.h"
#include "standin/rig/Field.h"

namespace standin::rig {

std::vector<RemoteSystem> readRemoteSystems(const Field& systems);

Json toJson(const RemoteSystem& system);

}  // namespace standin::rig
