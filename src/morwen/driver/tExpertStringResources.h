// The expert's localised texts, which follow the framework's display language. It may be used from any
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "morwen/driver/Types.h"
#include "qzxrju/iStringResource.h"

namespace nQZMorwen100 {

class tExpertStringResources {
public:
    /// Starts in English.
    tExpertStringResources();

    /// If the language's pack cannot be made, every text is empty until a later call succeeds.
    void setLanguage(std::uint32_t languageId);

    /// Empty for success.
    std::wstring statusToText(const tStatus2& status) const;
    /// `failure` tells whether a part of the text is missing.
    std::wstring statusToText(const tStatus2& status, tStatus2& failure) const;

    /// One of the expert's strings; empty when there is none.
    std::wstring getString(std::int32_t number) const;
    /// `failure` tells why it is empty. A string that does not exist fails as a failed read does.
    std::wstring getString(std::int32_t number, tStatus2& failure) const;

private:
    struct tPackDeleter {
        void operator()(nQZVJQ100::iStringResource* pack) const noexcept;
    };

    mutable tFastMutex lock_;  ///< Guards the three members below, and every use of the pack.
    std::uint32_t language_ = 0;
    std::string packClassName_;
    std::unique_ptr<nQZVJQ100::iStringResource, tPackDeleter> pack_;
};

}  // namespace nQZMorwen100
