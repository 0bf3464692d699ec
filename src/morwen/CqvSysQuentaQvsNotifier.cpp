#include "morwen/CqvSysQuentaQvsNotifier.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <utility>

#include "expkit/com/Barrier.h"
#include "morwen/CqvsException.h"
#include "morwen/StorageRuntime.h"
#include "morwen/driver/tStatusHolder.h"
#include "qzqtafu/tCapabilitiesAccessor.h"

namespace nQZMorwen100 {
namespace {

using expkit::ComPtr;

constexpr ULONG kConfigurationVersion = 2112;

constexpr ULONG kHardwareSubscription = 11;
constexpr std::array kHardwareTypes{
    GUID{0x4AEE07F0, 0x608E, 0x3FD2, {0x7A, 0x26, 0xB8, 0x20, 0x72, 0x14, 0xF2, 0x83}},
    GUID{0x642EAEB9, 0xAA16, 0x3A36, {0xA6, 0xE3, 0xF7, 0xAB, 0xEE, 0x2F, 0xD5, 0x0D}},
    GUID{0x291A27E9, 0xF917, 0x3E4C, {0x7A, 0x86, 0xE0, 0x06, 0xA9, 0xEB, 0x67, 0xC9}},
    GUID{0x984A8180, 0x3AB4, 0x3DC1, {0xD6, 0x24, 0xAB, 0xCE, 0x49, 0xD9, 0xA7, 0xDB}},
    GUID{0xBD95268D, 0x8AF7, 0x3AC4, {0x96, 0x97, 0x9F, 0xED, 0x9A, 0x8D, 0xC5, 0x1F}},
    GUID{0xFD0CEC60, 0x8263, 0x383F, {0xD0, 0xAF, 0xC3, 0x36, 0x97, 0x15, 0x49, 0x9C}},
};

/// A class that the storage refused is asked for again no more often than this.
constexpr std::uint32_t kRefusedSubscriptionInterval = 1000;

constexpr ULONG kCableSubscription = 10;
constexpr GUID kCableType{0x84972AE2, 0x2F19, 0x3A7E, {0xD2, 0x3B, 0x87, 0x92, 0x35, 0x26, 0xE5, 0x1C}};

template <class Interface>
tSSGUID getStorageId(Interface& object, const char* call) {
    GUID id{};
    if (const HRESULT result = object.GetID(&id); FAILED(result)) {
        throw CqvsException(call, &object, Interface::kIid, result);
    }
    return toStorageGuid(id);
}

ItemId getItemId(IqvsObject& object) {
    return toItemId(getStorageId(object, "IqvsObject::GetID"));
}

ComPtr<IqvsClass> getStorageObjectClass(IqvsObject& object) {
    ComPtr<IqvsClass> objectClass;
    if (const HRESULT result = object.GetClass(objectClass.out()); FAILED(result)) {
        throw CqvsException("IqvsObject::GetClass", &object, IqvsObject::kIid, result);
    }
    return objectClass;
}

enum class tKind { kCable, kOther, kUnknown };

tKind kindOf(IqvsObject& object) {
    const tSSGUID productClass = getStorageId(*getStorageObjectClass(object).get(), "IqvsClass::GetID");
    tStatus2 status;
    const bool cable =
        nQZKVQ100::tCapabilitiesAccessor::isType({}, productClass, toStorageGuid(kCableType), status);
    if (status.isFatal()) return tKind::kUnknown;
    return cable ? tKind::kCable : tKind::kOther;
}

/// Runs `record` behind the barrier, holding a reference on the object.
template <class Record>
HRESULT withObject(IqvsObject* object, Record record) noexcept {
    if (!object) return E_POINTER;
    const ComPtr held(object);
    return expkit::barrier([&] {
        record(*object);
        return S_OK;
    });
}

}  // namespace

CqvSysQuentaQvsNotifier::CqvSysQuentaQvsNotifier()
    : configuration_(storageGetConfiguration(kConfigurationVersion, nullptr, nullptr)) {
    if (!configuration_) throw expkit::FailException();
}

HRESULT CqvSysQuentaQvsNotifier::initialize(tChangeReporter& reporter) noexcept {
    setReporter(&reporter);
    // A class that the storage refuses must not take the others with it, nor the hardware that it serves:
    // the expert starts without hearing of that class, and subscribes to it once the storage lets it.
    HRESULT refusal = S_OK;
    for (std::size_t type = 0; type < kHardwareTypes.size(); ++type) {
        const HRESULT result = subscribe(kHardwareSubscription, kHardwareTypes[type]);
        if (FAILED(result)) {
            refused_ |= 1U << type;
            if (SUCCEEDED(refusal)) refusal = result;
        }
    }
    if (const HRESULT result = subscribe(kCableSubscription, kCableType); FAILED(result)) return result;
    if (refused_ == 0) return S_OK;
    lastAttempt_ = GetTickCount64();
    try {
        retry_.emplace([this] { return subscribeRefused(); }, kRefusedSubscriptionInterval);
        retry_->start();
    } catch (...) {
        // Without the thread nothing would ever subscribe to that class. The expert is then built anew.
        return refusal;
    }
    return S_OK;
}

bool CqvSysQuentaQvsNotifier::subscribeRefused() noexcept {
    const std::uint64_t now = GetTickCount64();
    if (now - lastAttempt_ < kRefusedSubscriptionInterval) return false;
    lastAttempt_ = now;
    bool made = false;
    for (std::size_t type = 0; type < kHardwareTypes.size(); ++type) {
        const std::uint32_t bit = 1U << type;
        if ((refused_ & bit) != 0 && SUCCEEDED(subscribe(kHardwareSubscription, kHardwareTypes[type]))) {
            refused_ &= ~bit;
            made = true;
        }
    }
    // Its events from before the subscription are lost, so the storage is compared with what is served.
    if (made) {
        const std::scoped_lock lock(lock_);
        if (reporter_) reporter_->catchUp(/*missedNews*/ true);
    }
    return refused_ == 0;
}

HRESULT CqvSysQuentaQvsNotifier::subscribe(ULONG kind, const GUID& classId) noexcept {
    const HRESULT result = configuration_->Subscribe(kind, classId, this);
    if (SUCCEEDED(result)) ++subscriptions_;
    return result;
}

void CqvSysQuentaQvsNotifier::unsubscribe() noexcept {
    setReporter(nullptr);
    // Joined first, for an attempt under way may still subscribe.
    retry_.reset();
    if (const auto storage = expkit::query<IqvsUnsubscribe>(configuration_.get())) {
        while (subscriptions_ > 0 && SUCCEEDED(storage->Unsubscribe(this, 1))) --subscriptions_;
    }
    configuration_.reset();
}

void CqvSysQuentaQvsNotifier::setReporter(tChangeReporter* reporter) noexcept {
    const std::scoped_lock lock(lock_);
    reporter_ = reporter;
}

HRESULT CqvSysQuentaQvsNotifier::OnBatchBegin() noexcept {
    ++batchDepth_;
    return S_OK;
}

HRESULT CqvSysQuentaQvsNotifier::OnBatchEnd() noexcept {
    // An observer that subscribes in the middle of a batch sees an end without its begin.
    if (batchDepth_ > 0) --batchDepth_;
    if (batchDepth_ > 0 || batch_.empty()) return S_OK;

    tStorageChanges batch = std::exchange(batch_, {});
    const std::scoped_lock lock(lock_);
    if (reporter_) reporter_->post(std::move(batch));
    return S_OK;
}

HRESULT CqvSysQuentaQvsNotifier::OnObjectAdded(IUnknown* /*storage*/, IqvsObject* object) noexcept {
    return noted(withObject(object, [this](IqvsObject& added) { batch_.added.insert(getItemId(added)); }));
}

HRESULT CqvSysQuentaQvsNotifier::OnObjectRemoved(IUnknown* /*storage*/, const GUID* id) noexcept {
    if (!id) return noted(E_POINTER);
    return noted(expkit::barrier([&] {
        batch_.removed.insert(toItemId(toStorageGuid(*id)));
        return S_OK;
    }));
}

HRESULT CqvSysQuentaQvsNotifier::OnObjectModified(IUnknown* /*storage*/, IqvsObject* object) noexcept {
    return noted(withObject(object, [this](IqvsObject& modified) {
        // An object that may be a cable is taken for both.
        const tKind kind = kindOf(modified);
        if (kind != tKind::kOther) batch_.rescan = true;
        if (kind != tKind::kCable) batch_.modified.insert(getItemId(modified));
    }));
}

HRESULT CqvSysQuentaQvsNotifier::noted(HRESULT result) noexcept {
    // The storage sends each event once, so one that is not noted has to be made up for by a comparison.
    if (FAILED(result)) batch_.compare = true;
    return result;
}

void releaseStorageNotifier(CqvSysQuentaQvsNotifier* notifier) noexcept {
    notifier->unsubscribe();
    notifier->Release();
}

tStorageNotifierPtr createStorageNotifier(tChangeReporter& reporter) {
    tStorageNotifierPtr notifier(expkit::makeComObject<CqvSysQuentaQvsNotifier>().detach());
    if (const HRESULT result = notifier->initialize(reporter); FAILED(result)) throw HRESULT{result};
    return notifier;
}

}  // namespace nQZMorwen100
