// The three ways in which the expert makes a driver call: `checked` throws its failure, `attempt` turns its
// failure into an empty optional, and tIgnoredStatus takes whatever the call answers.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "morwen/driver/Types.h"

namespace nQZMorwen100 {

class tExpertStringResources;

namespace nStatus {

/// The destination takes the source, with its place, if that supersedes what it holds.
void mergeStatus2(const tStatus2& source, tStatus2& destination) noexcept;

/// A status that is checked when its scope ends, unless an exception is ending it.
class tStatusHolder {
public:
    tStatusHolder() = default;
    tStatusHolder(const tExpertStringResources* strings, std::wstring* text) noexcept {
        attach(strings, text);
    }
    tStatusHolder(const tStatusHolder&) = delete;
    tStatusHolder& operator=(const tStatusHolder&) = delete;
    ~tStatusHolder() noexcept(false);  // NOLINT(bugprone-exception-escape): that is its purpose.

    /// Clears the status, and says where its text is to go.
    void attach(const tExpertStringResources* strings, std::wstring* text) noexcept;

    tStatus2& status() noexcept { return status_; }

    /// Words a warning or an error into `text`, if both pointers are given, and throws an error as a
    /// QuentaException.
    static void checkAndThrow(const tStatus2& status, const tExpertStringResources* strings = nullptr,
                              std::wstring* text = nullptr);

private:
    tStatus2 status_;
    const tExpertStringResources* strings_ = nullptr;
    std::wstring* text_ = nullptr;
};

}  // namespace nStatus

/// Runs `call` with a fresh status and answers its result. The status is worded into `text` and an error
/// thrown.
template <class Call, class Result = std::invoke_result_t<Call&, tStatus2&>>
Result checked(const tExpertStringResources* strings, std::wstring* text, Call&& call) {
    if constexpr (std::is_void_v<Result>) {
        call(nStatus::tStatusHolder(strings, text).status());
    } else {
        std::optional<Result> result;
        checked(strings, text, [&](tStatus2& status) { result.emplace(call(status)); });
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the call has filled it, or thrown.
        return std::move(result).value();
    }
}

/// The same, with no text.
template <class Call>
auto checked(Call&& call) {
    return checked(nullptr, nullptr, call);
}

/// The value, unless the status of its read holds an error.
template <class T>
std::optional<T> unlessFailed(const tStatus2& status, T value) {
    return status.isFatal() ? std::nullopt : std::optional<T>(std::move(value));
}

/// Runs `call` with a status of its own, which starts as `status`; answers its result unless that failed.
template <class Call>
auto attempt(Call&& call, tStatus2 status = {}) {
    auto value = call(status);
    return unlessFailed(status, std::move(value));
}

/// For the one call that it is passed to: `reader.getName(object, tIgnoredStatus())`.
class tIgnoredStatus {
public:
    operator tStatus2&() && noexcept { return status_; }

private:
    tStatus2 status_;
};

inline tReader openReader(iStorageSession* session) {
    return checked([&](tStatus2& status) { return tReader(session, status); });
}

inline tWriter openWriter(iStorageSession* session) {
    return checked([&](tStatus2& status) { return tWriter(session, status); });
}

}  // namespace nQZMorwen100
