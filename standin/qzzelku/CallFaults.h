// Lets a test fail, watch or hold up any call into the stand-ins. Every stand-in announces each of its entry
// points by name; a test arms a CallFault or a CallHook, which acts on all threads for as long as it lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Linkage.h"

namespace standin {

/// Announces the call `name`, and returns the status that it is to fail with: 0 to go ahead. `usualFailure`
/// is a failure in this call's own terms (a driver status, an HRESULT), for a test that names none. A hook
/// may block or call back, so hold no lock that the caller does not hold itself.
[[nodiscard]] QZZELKU_API std::int32_t enterCall(std::string_view name, std::int32_t usualFailure) noexcept;

/// Announces a call that cannot fail: hooks see it, faults do not.
QZZELKU_API void noteCall(std::string_view name) noexcept;

/// Makes calls fail, chosen by name or by number:
///     CallFault fault({.call = "save", .status = -200197});
///     CallFault fault({.nth = n});
class CallFault {
public:
    struct Plan {
        std::string_view call = {};  ///< Empty for a call of any name.
        std::int32_t status = 0;     ///< 0 for the call's usual failure.
        std::size_t nth = 1;         ///< Which of the matching calls fails, counted from 1.
        bool always = false;         ///< Whether every later one fails too.
    };

    QZZELKU_API explicit CallFault(const Plan& plan);
    QZZELKU_API ~CallFault();

    QZZELKU_API bool fired() const;

    /// The name of the first call that failed; empty if none has.
    QZZELKU_API std::string failedCall() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

/// Counts the calls of one name (of any, if it is empty), and runs an action on the thread that enters one,
/// under a TestWork. A call through a reader or a writer holds the storage's lock, so its action cannot
/// change the rig. The destructor waits for actions that are still running.
class CallHook {
public:
    QZZELKU_API explicit CallHook(std::string_view call, std::function<void()> action = {});
    QZZELKU_API ~CallHook();

    QZZELKU_API std::size_t count() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace standin
