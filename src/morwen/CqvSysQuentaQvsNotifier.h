// The observer that the storage calls, on its own thread, when objects change. It only notes which ones, and
// hands them on when the outermost batch ends; it never waits for the cache or the framework.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "expkit/com/CQZComObject.h"
#include "expkit/expert/RetryThread.h"
#include "morwen/tChangeReporter.h"
#include "morwen/tStorageChanges.h"
#include "qvs/IqvsStorage.h"
#include "qzvosk/tFastMutex.h"

namespace nQZMorwen100 {

class CqvSysQuentaQvsNotifier : public expkit::CQZComObjectRootEx<>, public IqvsStorageObserver {
public:
    using Interfaces = expkit::InterfaceMap<IqvsStorageObserver>;

    /// Throws FailException when the storage has no configuration to offer.
    CqvSysQuentaQvsNotifier();

    /// Subscribes to every class. The cables' subscription decides the answer: a class of hardware that the
    /// storage refuses is subscribed to later, by a thread of its own. Whatever it answers, `unsubscribe` has
    /// to follow.
    HRESULT initialize(tChangeReporter& reporter) noexcept;

    /// From its return on nothing reaches the reporter, even if the storage goes on calling, and nothing is
    /// subscribed to any more.
    void unsubscribe() noexcept;

    HRESULT STDMETHODCALLTYPE OnBatchBegin() noexcept override;
    HRESULT STDMETHODCALLTYPE OnBatchEnd() noexcept override;
    HRESULT STDMETHODCALLTYPE OnStorageOpened() noexcept override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnStorageClosed() noexcept override { return S_OK; }

    // These fail for an object that cannot be identified, and then record that an event was missed.
    HRESULT STDMETHODCALLTYPE OnObjectAdded(IUnknown* storage, IqvsObject* object) noexcept override;
    HRESULT STDMETHODCALLTYPE OnObjectRemoved(IUnknown* storage, const GUID* id) noexcept override;
    HRESULT STDMETHODCALLTYPE OnObjectModified(IUnknown* storage, IqvsObject* object) noexcept override;

private:
    HRESULT subscribe(ULONG kind, const GUID& classId) noexcept;
    /// Subscribes to the classes that were refused, no more than once a second, and has what the storage did
    /// meanwhile looked for. Answers whether none is refused any more.
    bool subscribeRefused() noexcept;
    void setReporter(tChangeReporter* reporter) noexcept;
    HRESULT noted(HRESULT result) noexcept;

    expkit::ComPtr<IqvsConfiguration> configuration_;

    // Written by `initialize`, then by the retry thread alone, and read once it has been joined.
    std::uint32_t subscriptions_ = 0;
    std::uint32_t refused_ = 0;      ///< A bit for each class of hardware.
    std::uint64_t lastAttempt_ = 0;  ///< In the milliseconds of GetTickCount64.
    std::optional<expkit::RetryThread> retry_;

    // The storage makes one call at a time, so these need no lock.
    std::int32_t batchDepth_ = 0;
    tStorageChanges batch_;

    nQZVOSK000::tFastMutex lock_;  ///< Guards `reporter_` and every use of it.
    tChangeReporter* reporter_ = nullptr;
};

void releaseStorageNotifier(CqvSysQuentaQvsNotifier* notifier) noexcept;

struct tStorageNotifierReleaser {
    void operator()(CqvSysQuentaQvsNotifier* notifier) const noexcept { releaseStorageNotifier(notifier); }
};
using tStorageNotifierPtr = std::unique_ptr<CqvSysQuentaQvsNotifier, tStorageNotifierReleaser>;

/// A subscribed observer. A failure is thrown as a plain HRESULT; tasks may have been posted by then.
tStorageNotifierPtr createStorageNotifier(tChangeReporter& reporter);

}  // namespace nQZMorwen100
