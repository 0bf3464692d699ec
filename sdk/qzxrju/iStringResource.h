// The driver's localised texts: string packs, which the broker creates, and the wording of statuses.
#pragma once

#include <cstdint>
#include <string>

#include "Linkage.h"
#include "qztrqu/tStatus2.h"
#include "qzxrju/tClass.h"

namespace nQZKVQA100 {

enum class tStatusStringLanguage : std::uint32_t { kEnglish, kFrench, kGerman, kJapanese, kKorean, kChinese };

}  // namespace nQZKVQA100

namespace nQZWXJ100 {

/// Receives what a library call yields, one item at a time.
template <class T>
class iItemAdder {
public:
    virtual ~iItemAdder() = default;
    virtual void add(const T& item) = 0;
};

}  // namespace nQZWXJ100

namespace nQZVJQ100 {

class iStringResource {
public:
    static constexpr nQZXRJ100::tClassID ___classID{0x53545252};

    /// The broker's object that this interface belongs to.
    virtual nQZXRJ100::tObject* asObject() noexcept = 0;

    /// String number -1 is empty.
    virtual void getString(std::int32_t component, std::int32_t number, nQZTRQ100::tStatus2& status,
                           std::wstring& text) const = 0;

protected:
    ~iStringResource() = default;
};

QZXRJU_API void status2ToString(nQZTRQ100::tStatus2& status, nQZKVQA100::tStatusStringLanguage language,
                                nQZWXJ100::iItemAdder<const wchar_t*>& out);

}  // namespace nQZVJQ100
