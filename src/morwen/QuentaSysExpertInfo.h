// Who the acquisition expert is. It answers without the storage, so the null expert can give it too.
#pragma once

#include <windows.h>

#include <string>

#include "expkit/expert/ExpertInfo.h"

namespace nQZMorwen100 {

class QuentaSysExpertInfo : public virtual expkit::ExpertInfo {
public:
    void getExpertId(GUID& id) const override;
    std::wstring getDisplayName() const override;
    std::wstring getVersionString() const override;
    std::wstring getShortName() const override;
};

}  // namespace nQZMorwen100
