/*
 * Puts a generated rig behind the expert, restarts the expert on request, and throws if an item
 * goes missing.
 */
#include "bench/Workbench.h"

#include <stdexcept>

#include "bench/GeneratedRig.h"

namespace bench {

using standin::com::check;

Workbench::Workbench(std::size_t items) {
    standin::rig::loadText(generateRig(items));
    items_ = standin::rig::servedObjects();
    if (items_.size() != items) throw std::runtime_error("the rig has another number of items");
}

Workbench::~Workbench() {
    // Runs before the members are destroyed, while rig_ still exists. The result is dropped, since
    // a destructor must not throw.
    client_.uninitialize();
}

void Workbench::restart() const {
    check(client_.uninitialize().code, "Uninitialize");
    check(client_.initialize().code, "Initialize");
}

void Workbench::refreshAll() const {
    if (client_.allProperties().orThrow().size() != items_.size()) {
        throw std::runtime_error("the expert does not serve every item of the rig");
    }
}

}  // namespace bench
