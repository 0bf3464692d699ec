#include "expkit/expert/ExpertAdapter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "expkit/com/BStr.h"
#include "expkit/com/Barrier.h"
#include "expkit/com/Enumerators.h"
#include "expkit/task/FrameworkCall.h"
#include "qzcfghub/Results.h"
#include "qzvosk/tThreadRecord.h"

namespace expkit {
namespace {

constexpr BSTR* kNoErrorText = nullptr;
constexpr std::int32_t kDefaultResetMode = 0;
constexpr std::int32_t kUnknownProgress = -1;

/// A number or flag that the expert fills in its own type. The caller, if it asked, receives it however the
/// call ends: an exception may be translated into a success.
template <class Value, class Raw>
class Output {
public:
    Output(Raw* target, Value initial) noexcept : target_(target), value_(initial) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    ~Output() {
        if (target_) *target_ = static_cast<Raw>(value_);
    }

    Value& value() noexcept { return value_; }

private:
    Raw* target_;
    Value value_;
};

HRESULT copyIfWanted(const std::wstring& message, BSTR* text) noexcept {
    return text ? copyToBSTR(message, text) : S_OK;
}

/// For a change that has been made and cannot be made again: it must not be reported as a failure. Without
/// memory the text is null, which is an empty BSTR.
HRESULT reportDone(const std::wstring& message, BSTR* text) noexcept {
    copyIfWanted(message, text);
    return S_OK;
}

HRESULT handOutTags(const TagSet& tags, IqvSysEnumPropertyTag** enumerator, const std::wstring& message = {},
                    BSTR* text = nullptr) {
    if (tags.empty()) {
        copyIfWanted(message, text);
        return S_FALSE;
    }
    ComPtr<IqvSysEnumPropertyTag> list = CqvSysEnumPropertyTagsSTL::create(tags);
    const HRESULT result = copyIfWanted(message, text);
    if (SUCCEEDED(result)) *enumerator = list.detach();
    return result;
}

HRESULT resultForPresenceOf(const TagVector& tags, IqvSysPropertyBag& bag) {
    const auto present =
        std::ranges::count_if(tags, [&](std::uint32_t tag) { return bag.HasProperty(tag) == S_OK; });
    if (present == std::ssize(tags)) return S_OK;
    return present > 0 ? S_FALSE : QVSYS_E_PROP_NOT_EXIST;
}

HRESULT resetOrFallBack(Expert& expert, const ItemId& name, std::int32_t mode, std::wstring& message) {
    try {
        expert.resetItem(name, mode, message);
        return S_OK;
    } catch (...) {
        const HRESULT refusal = barrier([]() -> HRESULT { throw; });
        if (refusal != QVSYS_E_INVALID_MODE || mode == kDefaultResetMode) throw;
    }
    expert.resetItem(name, kDefaultResetMode, message);
    return QVSYS_S_DEFAULT_MODE;
}

}  // namespace

/// An expert, and what its threads deliver through, which may have to outlive the object itself.
struct ExpertAdapterBase::Disposal {
    explicit Disposal(std::shared_ptr<SyncNotificationHandler> handler) noexcept
        : notifications(std::move(handler)), channel(*notifications) {}
    Disposal(const Disposal&) = delete;
    Disposal& operator=(const Disposal&) = delete;
    /// The expert goes first: its threads deliver through the channel until they are joined.
    ~Disposal() { expert.reset(); }

    static void run(void* disposal) noexcept {
        // It joins its threads, once they are out of the calls that they were in.
        delete static_cast<Disposal*>(disposal);
    }

    std::shared_ptr<SyncNotificationHandler> notifications;
    SyncNotificationHandler::Channel channel;
    std::unique_ptr<Expert> expert;
};

ExpertAdapterBase::ExpertAdapterBase(ExpertFactory factory)
    : factory_(factory),
      notifications_(std::make_shared<SyncNotificationHandler>(static_cast<IqvSysExpert3*>(this))) {}

ExpertAdapterBase::~ExpertAdapterBase() = default;

template <class Body>
HRESULT ExpertAdapterBase::call(BSTR* errorText, Body body) noexcept {
    if (!expert_) return E_UNEXPECTED;
    const FrameworkCall answering;
    try {
        return body(*expert_);
    } catch (...) {
        return handleException(errorText);
    }
}

HRESULT ExpertAdapterBase::handleException(BSTR* errorText) noexcept {
    return barrier([&] {
        if (!expert_) throw;
        std::wstring description;
        const HRESULT result = expert_->translateException(errorText ? &description : nullptr);
        copyIfWanted(description, errorText);
        return result;
    });
}

/// The framework keeps its own calls from overlapping this, but cannot know when its sink is about to call
/// back. The old expert is destroyed only after the lock is released: it joins threads that may wait for it.
void ExpertAdapterBase::replaceExpert(std::unique_ptr<Expert> expert,
                                      std::unique_ptr<Disposal> disposal) noexcept {
    {
        const auto quiet = notifications_->holdBack();
        expert_.swap(expert);
        disposal_.swap(disposal);
    }
    dispose(std::move(expert), std::move(disposal));
}

/// The object itself may go before the disposal ends, as when the framework lets go of it from inside a
/// notification: the disposal keeps what the notification in progress still uses.
void ExpertAdapterBase::dispose(std::unique_ptr<Expert> expert, std::unique_ptr<Disposal> disposal) noexcept {
    using namespace nQZMorwen100::nQZVOSK000;
    if (!expert) return;
    disposal->expert = std::move(expert);
    if (!onOwnThread()) return;
    // The caller has let go of it, or started over with another, once this returns: what it still had to
    // tell comes too late.
    disposal->channel.close();
    tStatusRecord status;
    tThreadRecord thread;
    startThread(&Disposal::run, disposal.get(), thread, "talmoc", status);
    // The thread owns it now. Without one, the expert is left as it is rather than hang the caller, and with
    // its channel closed nothing hears from it again.
    (void)disposal.release();
    detachThread(thread);
}

HRESULT ExpertAdapterBase::GetExpertId(GUID* id) noexcept {
    if (!id) return E_POINTER;
    return call(kNoErrorText, [&](Expert& expert) {
        expert.getExpertId(*id);
        return S_OK;
    });
}

HRESULT ExpertAdapterBase::GetDisplayName(BSTR* name) noexcept {
    return call(kNoErrorText, [&](Expert& expert) { return copyToBSTR(expert.getDisplayName(), name); });
}

HRESULT ExpertAdapterBase::GetVersionString(BSTR* version) noexcept {
    return call(kNoErrorText, [&](Expert& expert) { return copyToBSTR(expert.getVersionString(), version); });
}

HRESULT ExpertAdapterBase::GetShortName(BSTR* name) noexcept {
    return call(kNoErrorText, [&](Expert& expert) { return copyToBSTR(expert.getShortName(), name); });
}

HRESULT ExpertAdapterBase::Initialize() noexcept {
    try {
        auto disposal = std::make_unique<Disposal>(notifications_);
        std::unique_ptr<Expert> expert = factory_(disposal->channel);
        replaceExpert(std::move(expert), std::move(disposal));
        return S_OK;
    } catch (...) {
        return handleException(kNoErrorText);
    }
}

HRESULT ExpertAdapterBase::Uninitialize() noexcept {
    notifications_->disconnect();
    replaceExpert(nullptr, nullptr);
    return S_OK;
}

HRESULT ExpertAdapterBase::GetAllItemProperties(IqvSysPropertyBagCollection* bags) noexcept {
    if (!bags) return E_POINTER;
    return call(kNoErrorText, [&](Expert& expert) {
        // A bag that the framework's collection refuses does not stop the listing, but its item is not the
        // framework's.
        const bool any = expert.handOverAllItemProperties(
            [bags](const BagPtr& bag) { return SUCCEEDED(bags->Add(bag.get())); });
        return any ? S_OK : S_FALSE;
    });
}

HRESULT ExpertAdapterBase::EnumItemNames(IqvSysEnumStringList** names) noexcept {
    if (!names) return E_POINTER;
    return call(kNoErrorText, [&](Expert& expert) {
        // Made first: the expert counts the items that it lists as the framework's.
        ComPtr<CqvSysEnumItemNamesSTL> list = CqvSysEnumItemNamesSTL::createEmpty();
        std::vector<ItemId> all;
        expert.getItemNames(all);
        if (all.empty()) return S_FALSE;
        list->fill(std::move(all));
        *names = ComPtr<IqvSysEnumStringList>(std::move(list)).detach();
        return S_OK;
    });
}

HRESULT ExpertAdapterBase::GetItemProperties(const wchar_t* name, IqvSysPropertyBag** bag) noexcept {
    if (!name || !bag) return E_POINTER;
    *bag = nullptr;
    return call(kNoErrorText, [&](Expert& expert) {
        *bag = expert.getItemProperties(name).detach();
        return S_OK;
    });
}

HRESULT ExpertAdapterBase::GetItemPropertiesForTags(const wchar_t* name, ULONG count, const ULONG* tags,
                                                    BOOL asynchronous, IqvSysPropertyBag** bag) noexcept {
    if (!name || !tags || !bag) return E_POINTER;
    *bag = nullptr;
    return call(kNoErrorText, [&](Expert& expert) {
        const TagVector requested(tags, tags + count);
        BagPtr properties = expert.getItemPropertiesForTags(name, requested, asynchronous != FALSE);
        const HRESULT result = resultForPresenceOf(requested, *properties.get());
        // Also beside the failure for "none of them": the framework counts on the bag either way.
        *bag = properties.detach();
        return result;
    });
}

HRESULT ExpertAdapterBase::SetLanguage(ULONG languageId) noexcept {
    return call(kNoErrorText, [&](Expert& expert) {
        expert.setLanguage(languageId);
        return S_OK;
    });
}

HRESULT ExpertAdapterBase::RenameItem(const wchar_t* name, const wchar_t* newName, ULONG option,
                                      BOOL* renamedOther, BSTR* otherItem) noexcept {
    if (!name || !newName || !renamedOther || !otherItem) return E_POINTER;
    return call(kNoErrorText, [&](Expert& expert) {
        ItemId other;
        expert.renameItem(name, newName, option, other);
        *renamedOther = other.empty() ? FALSE : TRUE;
        return reportDone(other, otherItem);
    });
}

HRESULT ExpertAdapterBase::ValidateItemProperties(const wchar_t* name, IqvSysPropertyBag* bag,
                                                  IqvSysEnumPropertyTag** handled, BSTR* text) noexcept {
    if (!name || !bag || !handled) return E_POINTER;
    *handled = nullptr;
    return call(text, [&](Expert& expert) {
        TagSet tags;
        std::wstring message;
        expert.validateItemProperties(name, PropertyBagHandle::from(bag), tags, message);
        return handOutTags(tags, handled, message, text);
    });
}

HRESULT ExpertAdapterBase::ApplyItemProperties(const wchar_t* name, IqvSysPropertyBag* bag,
                                               ULONG* result) noexcept {
    return ApplyItemPropertiesEx(name, bag, result, nullptr);
}

HRESULT ExpertAdapterBase::EnumItemDynamicTags(const wchar_t* name, IqvSysEnumPropertyTag** tags) noexcept {
    if (!name || !tags) return E_POINTER;
    *tags = nullptr;
    return call(kNoErrorText, [&](Expert& expert) {
        TagSet dynamic;
        expert.getItemDynamicTags(name, dynamic);
        return handOutTags(dynamic, tags);
    });
}

HRESULT ExpertAdapterBase::SetNotificationHandler(IqvSysNotificationHandler* sink) noexcept {
    notifications_->setSink(sink);
    return S_OK;
}

HRESULT ExpertAdapterBase::SelfTest(const wchar_t* name, ULONG mode) noexcept {
    return SelfTestEx(name, mode, nullptr, nullptr);
}

HRESULT ExpertAdapterBase::Reset(const wchar_t* name, ULONG mode, BSTR* text) noexcept {
    if (!name) return E_POINTER;
    std::wstring message;
    CqzBStr errorText;
    const HRESULT result = call(text ? errorText.out() : kNoErrorText, [&](Expert& expert) {
        return resetOrFallBack(expert, name, static_cast<std::int32_t>(mode), message);
    });

    // Success or failure, the caller gets one text: the item's own words if it had any.
    if (text && message.empty() && errorText.get()) {
        *text = errorText.detach();
    } else {
        copyIfWanted(message, text);
    }
    return result;
}

HRESULT ExpertAdapterBase::SelfCalibrate(const wchar_t* name, BSTR* text) noexcept {
    if (!name) return E_POINTER;
    return call(text, [&](Expert& expert) {
        std::wstring message;
        expert.selfCalibrateItem(name, message);
        return copyIfWanted(message, text);
    });
}

HRESULT ExpertAdapterBase::SelfTestEx(const wchar_t* name, ULONG mode, ULONG* result, BSTR* text) noexcept {
    if (!name) return E_POINTER;
    return call(text, [&](Expert& expert) {
        Output outcome(result, false);
        std::wstring message;
        expert.selfTestItem(name, static_cast<std::int32_t>(mode), outcome.value(), message);
        return copyIfWanted(message, text);
    });
}

HRESULT ExpertAdapterBase::ValidateCreateItem(IqvSysPropertyBag* bag, IqvSysEnumPropertyTag** handled,
                                              BSTR* text) noexcept {
    if (!bag || !handled) return E_POINTER;
    *handled = nullptr;
    return call(text, [&](Expert& expert) {
        TagSet tags;
        std::wstring message;
        expert.validateCreateItem(PropertyBagHandle::from(bag), tags, message);
        return handOutTags(tags, handled, message, text);
    });
}

HRESULT ExpertAdapterBase::CreateItem(IqvSysPropertyBag* bag, BSTR* text,
                                      IqvSysPropertyBag** newItem) noexcept {
    if (!bag || !newItem) return E_POINTER;
    *newItem = nullptr;
    return call(text, [&](Expert& expert) {
        std::wstring message;
        *newItem = expert.createItem(PropertyBagHandle::from(bag), message).detach();
        return reportDone(message, text);
    });
}

HRESULT ExpertAdapterBase::DeleteItem(const wchar_t* name, ULONG mode, ULONG* result, BSTR* text) noexcept {
    if (!name) return E_POINTER;
    return call(text, [&](Expert& expert) {
        Output flag(result, false);
        std::wstring message;
        expert.deleteItem(name, static_cast<std::int32_t>(mode), flag.value(), message);
        return reportDone(message, text);
    });
}

HRESULT ExpertAdapterBase::BeginFirmwareSession(const wchar_t* name, BOOL flag, LONG value,
                                                BSTR* session) noexcept {
    if (!name || !session) return E_POINTER;
    *session = nullptr;
    return call(kNoErrorText, [&](Expert& expert) {
        const std::wstring handle =
            expert.beginFirmwareSession(name, flag != FALSE, static_cast<std::uint32_t>(value));
        if (SUCCEEDED(copyToBSTR(handle, session))) return S_OK;
        // Nobody else could end a session whose handle never left the module.
        EndFirmwareSession(name, handle.c_str());
        return E_OUTOFMEMORY;
    });
}

HRESULT ExpertAdapterBase::WriteFirmwareImage(const wchar_t* name, const wchar_t* session, BOOL flag,
                                              const wchar_t* imageName, IqvSysBinaryImage* image) noexcept {
    if (!name || !session || !imageName || !image) return E_POINTER;
    return call(kNoErrorText, [&](Expert& expert) {
        expert.writeFirmwareImage(name, session, flag != FALSE, imageName, BinaryImageHandle(ComPtr(image)));
        return S_OK;
    });
}

HRESULT ExpertAdapterBase::FirmwareSessionOperation(const wchar_t* name, const wchar_t* session, BOOL flag,
                                                    const wchar_t* argument) noexcept {
    if (!name || !session || !argument) return E_POINTER;
    return call(kNoErrorText, [&](Expert& expert) {
        expert.firmwareSessionOperation(name, session, flag != FALSE, argument);
        return S_OK;
    });
}

HRESULT ExpertAdapterBase::EndFirmwareSession(const wchar_t* name, const wchar_t* session) noexcept {
    if (!name || !session) return E_POINTER;
    return call(kNoErrorText, [&](Expert& expert) {
        expert.endFirmwareSession(name, session);
        return S_OK;
    });
}

HRESULT ExpertAdapterBase::QueryFirmwareManager(const wchar_t* name, ULONG* state, LONG* progress,
                                                BSTR* text) noexcept {
    if (!name || !state) return E_POINTER;
    return call(text, [&](Expert& expert) {
        Output managerState(state, std::uint32_t{0});
        Output managerProgress(progress, kUnknownProgress);
        std::wstring message;
        expert.queryFirmwareManager(name, managerState.value(), managerProgress.value(), message);
        return copyIfWanted(message, text);
    });
}

HRESULT ExpertAdapterBase::GetItemExportTags(const wchar_t* name, IqvSysEnumPropertyTag** tags) noexcept {
    if (!name || !tags) return E_POINTER;
    *tags = nullptr;
    return call(kNoErrorText, [&](Expert& expert) {
        TagSet exported;
        expert.getItemExportTags(name, exported);
        return handOutTags(exported, tags);
    });
}

HRESULT ExpertAdapterBase::ImportItem(IqvSysPropertyBag* bag, BSTR* text, IqvSysEnumStringList** names,
                                      ULONG* result) noexcept {
    if (!text || !names || !result) return E_POINTER;
    *names = nullptr;
    return call(kNoErrorText, [&](Expert& expert) {
        Output outcome(result, std::uint32_t{0});
        std::wstring message;
        std::vector<ItemId> imported;
        expert.importItem(PropertyBagHandle::from(bag), message, imported, outcome.value());
        *names = CqvSysEnumItemNamesSTL::create(std::move(imported)).detach();
        return reportDone(message, text);
    });
}

HRESULT ExpertAdapterBase::ApplyItemPropertiesEx(const wchar_t* name, IqvSysPropertyBag* bag, ULONG* result,
                                                 BSTR* text) noexcept {
    if (!name || !result) return E_POINTER;
    return call(text, [&](Expert& expert) {
        Output applyFlag(result, false);
        std::wstring message;
        expert.applyItemProperties(name, PropertyBagHandle::from(bag), applyFlag.value(), message);
        return reportDone(message, text);
    });
}

}  // namespace expkit
