// The module's expert on a generated rig. Only one may live at a time. Whatever fails throws, so that no
// figure is ever taken of a call that did not work.
#pragma once

#include <cstddef>
#include <vector>

#include "standin/rig/Rig.h"
#include "tools/host/Expert.h"

namespace bench {

class Workbench {
public:
    explicit Workbench(std::size_t items);
    ~Workbench();

    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    const host::Expert& client() const noexcept { return client_; }
    IqvSysExpert& expert() const noexcept { return *client_.interfaces().main; }
    const std::vector<standin::rig::Identity>& items() const noexcept { return items_; }

    /// Leaves an expert that has not been asked for anything yet.
    void restart() const;

    /// Leaves every item cached and refreshed.
    void refreshAll() const;

private:
    standin::rig::Scope rig_;
    host::Expert client_;
    std::vector<standin::rig::Identity> items_;
};

}  // namespace bench
