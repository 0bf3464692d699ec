// qvs.dll: the storage runtime, through which an observer reaches the storage's change feed.
#include "qvs/Runtime.h"

#include <atomic>
#include <bit>
#include <map>
#include <mutex>

#include "standin/com/EntryPoint.h"
#include "standin/com/Object.h"
#include "standin/qvs/Subscriber.h"
#include "standin/qzqtafu/ChangeFeed.h"

namespace standin {
namespace {

constexpr ULONG kVersion = 2112;

std::atomic<unsigned> initializations = 0;

/// The subscriptions that were made through it end with it. All kinds of subscription report alike.
class Configuration final : public com::Object<IqvsConfiguration, IqvsUnsubscribe> {
public:
    HRESULT STDMETHODCALLTYPE Subscribe(ULONG /*kind*/, const GUID& classId,
                                        IqvsStorageObserver* observer) override {
        return com::entryPoint("Subscribe", [&] {
            if (!observer) return E_POINTER;
            if (refusesSubscription(std::bit_cast<tSSGUID>(classId))) return E_FAIL;
            const std::scoped_lock lock(mutex_);
            const auto [subscriber, isNew] = subscribers_.try_emplace(observer, *observer, classId);
            if (!isNew) subscriber->second.add(classId);
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE Unsubscribe(IqvsStorageObserver* observer, ULONG count) override {
        return com::entryPoint("Unsubscribe", [&] {
            // Declared ahead of the lock, so that the wait for the batch in flight comes after its release.
            Subscribers::node_type leaving;
            const std::scoped_lock lock(mutex_);
            const auto found = subscribers_.find(observer);
            if (found == subscribers_.end() || count > found->second.subscriptionCount()) return E_INVALIDARG;
            found->second.dropNewest(count);
            if (found->second.subscriptionCount() == 0) leaving = subscribers_.extract(found);
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE Reserved3() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved4() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved5() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved6() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved7() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved8() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved9() override { return E_NOTIMPL; }

private:
    using Subscribers = std::map<IqvsStorageObserver*, Subscriber>;

    std::mutex mutex_;  ///< Guards subscribers_.
    Subscribers subscribers_;
};

HRESULT getConfiguration(const void* location, ULONG version, IqvsConfiguration** configuration) {
    if (!configuration) return E_POINTER;
    *configuration = nullptr;
    if (location || version != kVersion) return E_INVALIDARG;
    if (initializations == 0) return E_UNEXPECTED;
    if (!isStorageAvailable()) return E_FAIL;
    *configuration = com::make<Configuration>().detach();
    return S_OK;
}

}  // namespace
}  // namespace standin

using standin::com::entryPoint;

HRESULT qvsInitialize(ULONG flags) {
    return entryPoint("qvsInitialize", [&] {
        if (flags != 0) return E_INVALIDARG;
        ++standin::initializations;
        return S_OK;
    });
}

HRESULT qvsFinalize() {
    return entryPoint("qvsFinalize", [] {
        if (standin::initializations == 0) return E_UNEXPECTED;
        --standin::initializations;
        return S_OK;
    });
}

HRESULT qvsGetConfiguration(void* location, ULONG version, IqvsConfiguration** configuration) {
    return entryPoint("qvsGetConfiguration",
                      [&] { return standin::getConfiguration(location, version, configuration); });
}

HRESULT qvsGetConfigurationEx(void* location, ULONG version, ULONG /*flags*/,
                              IqvsConfiguration** configuration) {
    return entryPoint("qvsGetConfigurationEx",
                      [&] { return standin::getConfiguration(location, version, configuration); });
}
