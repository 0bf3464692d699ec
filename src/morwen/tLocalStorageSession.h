// The owner of a session on the local configuration storage.
#pragma once

#include <memory>

#include "morwen/driver/Types.h"
#include "morwen/driver/tStatusHolder.h"
#include "qzqtafu/iStorageSession.h"

namespace nQZMorwen100 {

class tLocalStorageSession {
public:
    /// Throws QuentaException while the storage cannot be used.
    tLocalStorageSession() {
        const auto locator =
            checked([](tStatus2& status) { return nQZKVQ100::tLocalQVSGlobalSystemStorageURL(status); });
        checked([&](tStatus2& status) { session_.reset(tBroker::getSession(locator, status)); });
    }

    iStorageSession* get() const noexcept { return session_.get(); }

private:
    using tBroker = nQZKVQ100::tStorageSessionBuilderAndBroker;

    struct tReleaser {
        void operator()(iStorageSession* session) const noexcept {
            tBroker::releaseSession(session, tIgnoredStatus());
        }
    };

    std::unique_ptr<iStorageSession, tReleaser> session_;
};

}  // namespace nQZMorwen100
