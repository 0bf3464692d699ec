#include "morwen/driver/tExpertStringResources.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <string_view>
#include <utility>

#include "morwen/driver/QuentaException.h"
#include "morwen/driver/StatusCodes.h"
#include "morwen/driver/tStatusHolder.h"

namespace nQZMorwen100 {
namespace {

using nQZKVQA100::tStatusStringLanguage;
using nQZVJQ100::iStringResource;

constexpr std::int32_t kStringComponent = 5;
constexpr std::int32_t kStatusPrefixString = 7;

struct tLanguage {
    std::uint32_t id;
    std::string_view packClassName;
    tStatusStringLanguage statusLanguage;
};

constexpr tLanguage kEnglish{0, "nQZYHQ100::tQWEnglishStringPack", tStatusStringLanguage::kEnglish};

/// The whole identifier has to match: German as used in Austria gets English.
constexpr std::array kTranslations{
    tLanguage{0x0407, "nQZYHQ100::tQWGermanStringPack", tStatusStringLanguage::kGerman},
    tLanguage{0x040C, "nQZYHQ100::tQWFrenchStringPack", tStatusStringLanguage::kFrench},
    tLanguage{0x0411, "nQZYHQ100::tQWJapaneseStringPack", tStatusStringLanguage::kJapanese},
    tLanguage{0x0412, "nQZYHQ100::tQWKoreanStringPack", tStatusStringLanguage::kKorean},
    tLanguage{0x0804, "nQZYHQ100::tQWChinese_sStringPack", tStatusStringLanguage::kChinese},
};

const tLanguage& findLanguage(std::uint32_t id) noexcept {
    const auto* found = std::ranges::find(kTranslations, id, &tLanguage::id);
    return found != kTranslations.end() ? *found : kEnglish;
}

/// Keeps the last item that it is given.
class tWStringItemAdder final : public nQZWXJ100::iItemAdder<const wchar_t*> {
public:
    explicit tWStringItemAdder(std::wstring& target) noexcept : target_(target) {}

    /// The driver calls this, and no exception may pass through its code.
    void add(const wchar_t* const& item) noexcept override {
        try {
            target_ = item;
        } catch (const std::bad_alloc&) {
            lackedMemory_ = true;
        }
    }

    bool lackedMemory() const noexcept { return lackedMemory_; }

private:
    std::wstring& target_;
    bool lackedMemory_ = false;
};

void deleteInstance(nQZXRJ100::tObject* object) noexcept {
    std::int32_t ignored = 0;
    object->getClass()->deleteInstance(object, ignored);
}

/// Null, with the broker's failure in `status`, when the broker cannot make one.
iStringResource* newPackInstance(std::string_view className, std::int32_t& status) noexcept {
    try {
        const nQZXRJ100::tClass* packClass = nQZXRJ100::tClass::forName(std::string(className), status);
        nQZXRJ100::tObject* object = packClass && status >= 0 ? packClass->newInstance(status) : nullptr;
        void* pack = object && status >= 0 ? object->cast(iStringResource::___classID) : nullptr;
        if (!pack && status >= 0) status = nStatus::kInterfaceMissing;
        if (!pack && object) deleteInstance(object);
        return static_cast<iStringResource*>(pack);
    } catch (const std::bad_alloc&) {
        status = nStatus::kOutOfMemory;
        return nullptr;
    }
}

}  // namespace

void tExpertStringResources::tPackDeleter::operator()(iStringResource* pack) const noexcept {
    deleteInstance(pack->asObject());
}

tExpertStringResources::tExpertStringResources() : packClassName_(kEnglish.packClassName) {
    const std::scoped_lock lock(lock_);
    pack();
}

void tExpertStringResources::setLanguage(std::uint32_t languageId) {
    const std::string_view className = findLanguage(languageId).packClassName;
    const std::scoped_lock lock(lock_);
    if (!pack_ || className != packClassName_) {
        std::int32_t code = 0;
        tPack made(newPackInstance(className, code));
        if (!made) {
            tStatus2 status;
            setStatus(status, code);
            throw nStatus::QuentaException(status);
        }
        pack_ = std::move(made);
        packClassName_ = className;
    }
    language_ = languageId;
}

iStringResource* tExpertStringResources::pack() const noexcept {
    if (!pack_) {
        std::int32_t ignored = 0;
        pack_.reset(newPackInstance(packClassName_, ignored));
    }
    return pack_.get();
}

std::wstring tExpertStringResources::statusToText(const tStatus2& status) const {
    return statusToText(status, tIgnoredStatus());
}

std::wstring tExpertStringResources::statusToText(const tStatus2& status, tStatus2& failure) const {
    if (status.code == 0) return {};
    const std::scoped_lock lock(lock_);
    if (!pack()) {
        setStatus(failure, nStatus::kInternalError);
        return {};
    }

    const std::wstring prefix = getString(kStatusPrefixString, failure);
    std::wstring wording;
    tWStringItemAdder adder(wording);
    tStatus2 copy = status;
    nQZVJQ100::status2ToString(copy, findLanguage(language_).statusLanguage, adder);
    if (adder.lackedMemory()) throw std::bad_alloc();
    // Every status has a wording, so none means that the wording failed.
    if (wording.empty()) setStatus(failure, nStatus::kInternalError);
    return prefix + wording;
}

std::wstring tExpertStringResources::getString(std::int32_t number) const {
    return getString(number, tIgnoredStatus());
}

std::wstring tExpertStringResources::getString(std::int32_t number, tStatus2& failure) const {
    std::wstring text;
    tStatus2 status;
    const std::scoped_lock lock(lock_);
    if (iStringResource* strings = pack()) {
        strings->getString(kStringComponent, number, status, text);
    } else {
        setStatus(status, nStatus::kInternalError);
    }
    nStatus::mergeStatus2(status, failure);
    return text;
}

}  // namespace nQZMorwen100
