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
    /// A bag that was served and has come back.
    struct Request {
        Properties values;
        std::vector<std::uint32_t> modified;
    };

    struct Verdict {
        HRESULT code = S_OK;
        bool changes = false;
        std::wstring text = {};
    };

    static Network& instance();

    void setSystems(std::vector<RemoteSystem> systems);
    std::vector<RemoteSystem> systems() const;

    std::vector<Properties> itemsAt(const std::wstring& address);

    /// Writes all of the modified values or none.
    Verdict apply(const Request& request, bool validateOnly);

private:
    RemoteSystem& reach(const std::wstring& address);

    mutable std::mutex mutex_;  ///< Guards systems_.
    std::vector<RemoteSystem> systems_;
};

}  // namespace standin
