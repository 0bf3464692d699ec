// Who an expert is. An identity derives from this virtually, so that an expert can inherit its answers.
#pragma once

#include <windows.h>

#include <string>

namespace expkit {

class ExpertInfo {
public:
    virtual void getExpertId(GUID& id) const = 0;
    virtual std::wstring getDisplayName() const = 0;
    virtual std::wstring getVersionString() const = 0;
    virtual std::wstring getShortName() const = 0;

protected:
    ~ExpertInfo() = default;
};

}  // namespace expkit
