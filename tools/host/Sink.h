// A notification sink that keeps what it is told, and can be waited on from any thread.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "qzcfghub/IqvSysNotificationHandler.h"
#include "standin/com/Object.h"

namespace host {

enum class Change : ULONG { kAdded = 1, kRemoved = 2, kChanged = 3 };

const char* describe(Change change) noexcept;

struct Notification {
    Change change;
    std::vector<std::wstring> items;

    friend bool operator==(const Notification&, const Notification&) = default;
};

using Notifications = std::vector<Notification>;

/// Longer than a working module needs to tell, or to do, anything that a test waits for.
inline constexpr std::chrono::seconds kPatience{30};

class Sink final : public standin::com::Object<IqvSysNotificationHandler> {
public:
    using Action = std::function<void(const Notification&)>;

    /// Waits until the notifications that have not been taken meet the condition. It gives up, with false,
    /// only after a time that no working module needs, unless it is given less patience.
    [[nodiscard]] bool waitUntil(const std::function<bool(const Notifications&)>& condition,
                                 std::chrono::milliseconds patience = kPatience);
    [[nodiscard]] bool waitFor(Change change, const std::wstring& item);

    /// What has come since the last call, oldest first.
    Notifications take();

    /// Runs on the module's thread for each notification, before that is kept. It may call the expert.
    void setAction(Action action);

    HRESULT STDMETHODCALLTYPE Notify(void* context, ULONG kind, IqvSysEnumStringList* names) override;

private:
    std::mutex mutex_;  ///< Guards the members below.
    std::condition_variable arrived_;
    Notifications notifications_;
    Action action_;
};

}  // namespace host
