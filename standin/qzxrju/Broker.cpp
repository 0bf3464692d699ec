// The object broker, which knows the six string packs and no other class.
#include <array>
#include <atomic>
#include <new>
#include <string_view>

#include "qzxrju/iStringResource.h"
#include "qzxrju/tClass.h"
#include "standin/qzxrju/StringPacks.h"
#include "standin/qzxrju/Translations.h"
#include "standin/qzzelku/CallFaults.h"

namespace standin {
namespace {

using nQZVJQ100::iStringResource;
using nQZXRJ100::tClass;
using nQZXRJ100::tClassID;
using nQZXRJ100::tObject;

constexpr std::int32_t kBadArgument = -50004;
constexpr std::int32_t kOutOfMemory = -50352;
constexpr std::int32_t kNoSuchClass = -89001;

constexpr std::int32_t kComponent = 5;

// String 7 opens every status text; those from 100 on are product texts, for class attribute 12297.
constexpr std::array<Translations, 5> kStrings{{
    {-1, {L"", L"", L"", L"", L"", L""}},
    {7,
     {L"Quenta reports: ", L"Quenta signale : ", L"Quenta meldet: ", L"Quenta からの報告: ", L"Quenta 보고: ",
      L"Quenta 报告："}},
    {100, {L"Terminal Block", L"Bornier", L"Anschlussblock", L"端子台", L"터미널 블록", L"接线盒"}},
    {101,
     {L"Signal Carrier", L"Support de signaux", L"Signalträger", L"信号キャリア", L"신호 캐리어",
      L"信号载板"}},
    {102,
     {L"Switch Block", L"Bloc de commutation", L"Schaltblock", L"スイッチブロック", L"스위치 블록",
      L"开关模块"}},
}};

std::atomic<std::size_t> livePacks = 0;

/// Whether a call that reports through a bare status goes ahead.
bool proceeds(std::string_view call, std::int32_t usualFailure, std::int32_t& status) noexcept {
    if (status < 0) return false;
    if (const std::int32_t fault = enterCall(call, usualFailure)) status = fault;
    return status >= 0;
}

class StringPack final : public tObject, public iStringResource {
public:
    StringPack(const tClass& packClass, Language language) noexcept : class_(packClass), language_(language) {
        ++livePacks;
    }
    ~StringPack() { --livePacks; }

    StringPack(const StringPack&) = delete;
    StringPack& operator=(const StringPack&) = delete;

    const tClass* getClass() const noexcept override { return &class_; }
    tObject* asObject() noexcept override { return this; }

    void* cast(tClassID id) noexcept override {
        const bool refused = enterCall("cast", kNoSuchClass) != 0;
        return !refused && id == ___classID ? static_cast<iStringResource*>(this) : nullptr;
    }

    void getString(std::int32_t component, std::int32_t number, nQZTRQ100::tStatus2& status,
                   std::wstring& text) const override {
        if (status.isFatal()) return;
        std::int32_t code = 0;
        if (proceeds("getString", kBadArgument, code)) {
            if (const std::int32_t failure = copyString(component, number, text)) code = failure;
        }
        if (code != 0) status._allocateImplementationObject(code, "qzxrju", __FILE__, __LINE__);
    }

private:
    std::int32_t copyString(std::int32_t component, std::int32_t number, std::wstring& text) const noexcept {
        const wchar_t* found = component == kComponent ? lookUp(kStrings, number, language_) : nullptr;
        if (!found) return kBadArgument;
        try {
            text = found;
            return 0;
        } catch (const std::bad_alloc&) {
            return kOutOfMemory;
        }
    }

    const tClass& class_;
    const Language language_;
};

class StringPackClass final : public tClass {
public:
    constexpr StringPackClass(std::string_view name, Language language) noexcept
        : name_(name), language_(language) {}

    std::string_view name() const noexcept { return name_; }

    tClassID getID() const noexcept override { return iStringResource::___classID; }

    tObject* newInstance(std::int32_t& status) const noexcept override {
        if (!proceeds("newInstance", kOutOfMemory, status)) return nullptr;
        tObject* pack = new (std::nothrow) StringPack(*this, language_);
        if (!pack) status = kOutOfMemory;
        return pack;
    }

    /// The instance goes whatever the status, or a caller that is cleaning up could never be rid of it.
    void deleteInstance(tObject* instance, std::int32_t& status) const noexcept override {
        proceeds("deleteInstance", kBadArgument, status);
        delete static_cast<StringPack*>(instance);
    }

private:
    std::string_view name_;
    Language language_;
};

constexpr std::array kClasses{
    StringPackClass{"nQZYHQ100::tQWEnglishStringPack", Language::kEnglish},
    StringPackClass{"nQZYHQ100::tQWFrenchStringPack", Language::kFrench},
    StringPackClass{"nQZYHQ100::tQWGermanStringPack", Language::kGerman},
    StringPackClass{"nQZYHQ100::tQWJapaneseStringPack", Language::kJapanese},
    StringPackClass{"nQZYHQ100::tQWKoreanStringPack", Language::kKorean},
    StringPackClass{"nQZYHQ100::tQWChinese_sStringPack", Language::kChinese},
};

}  // namespace

std::size_t liveStringPackCount() noexcept {
    return livePacks;
}

}  // namespace standin

const nQZXRJ100::tClass* nQZXRJ100::tClass::forName(const std::string& name, std::int32_t& status) noexcept {
    if (!standin::proceeds("forName", standin::kNoSuchClass, status)) return nullptr;
    for (const auto& packClass : standin::kClasses) {
        if (packClass.name() == name) return &packClass;
    }
    status = standin::kNoSuchClass;
    return nullptr;
}
