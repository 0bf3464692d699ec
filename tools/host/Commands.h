// The host's commands. Each works on an initialised expert, and throws when it cannot go on.
#pragma once

#include <ostream>
#include <string>

#include "tools/host/Expert.h"

namespace host {

/// Every item, under the one that it sits in.
void printTree(const Expert& expert, std::ostream& out);

/// Every property of the item, the dynamic ones freshly read.
void printProperties(const Expert& expert, const std::wstring& name, std::ostream& out);

/// One of each action on the devices of rigs/lab.json. It stops at the first unexpected outcome.
void runTour(const Expert& expert, std::ostream& out);

}  // namespace host
