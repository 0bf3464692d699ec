// The remote systems behind the framework object. An address that is refused or unknown throws com::Failure.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "standin/qzcfghub/RemoteSystems.h"

namespace standin {

class Network {
public:
    struct Verdict {
        HRESULT code = S_OK;
        bool changes = false;
        std::wstring text = {};
    };

    static Network& instance();

    void setSystems(std::vector<RemoteSystem> systems);
    std::vector<RemoteSystem> systems() const;

    std::vector<Properties> itemsAt(const std::wstring& address);

    /// Records a bag that was served and has come back, and writes all of its modified values or none.
    Verdict apply(HandedBag bag);

private:
    RemoteSystem& reach(const std::wstring& address);

    mutable std::mutex mutex_;  ///< Guards systems_.
    std::vector<RemoteSystem> systems_;
};

}  // namespace standin
