// The expert's localised texts, which follow the framework's display language. It may be used from any
// thread, also inside a driver's callback: while it holds its own lock it takes no other lock of the expert.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "morwen/driver/Types.h"
#include "qzxrju/iStringResource.h"

namespace nQZMorwen100 {

class tExpertStringResources {
public:
    /// Starts in English. A pack that cannot be made now is made at the first use that finds none.
    tExpertStringResources();

    /// Throws a QuentaException when the language's pack cannot be made; the language in use then stays.
    void setLanguage(std::uint32_t languageId);

    /// Empty for success, and while no pack can be made.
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
    using tPack = std::unique_ptr<nQZVJQ100::iStringResource, tPackDeleter>;

    /// Makes the pack of the language in use if there is none: one attempt for each use. Null when that
    /// fails. Called with the lock held.
    nQZVJQ100::iStringResource* pack() const noexcept;

    mutable tFastMutex lock_;  ///< Guards the three members below, and every use of the pack.
    std::uint32_t language_ = 0;
    std::string_view packClassName_;  ///< The class of the language in use, whether or not its pack is made.
    mutable tPack pack_;
};

}  // namespace nQZMorwen100
