// What a client of the framework implements to learn of added, removed and changed items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace expkit {

class FrameworkCallback {
public:
    /// Called on whatever thread the framework uses. An exception goes back to the framework as an HRESULT.
    virtual void onNotify(std::uint32_t kind, const std::vector<std::wstring>& names) = 0;

protected:
    ~FrameworkCallback() = default;
};

}  // namespace expkit
