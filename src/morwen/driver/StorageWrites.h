// The two ways in which a write to the storage ends. A validation makes the same writes as an application,
// asks whether the result is legal, and closes its writer without saving. Both word the storage's answer
// into `message` and throw a refusal.
#pragma once

#include <cstdint>
#include <string>

#include "morwen/driver/ItemContext.h"
#include "morwen/driver/tStatusHolder.h"

namespace nQZMorwen100 {

/// The flag of deleteObject that takes an object's children with it.
inline constexpr std::uint32_t kWithChildren = 1;

inline void requireLegalState(const tWriter& writer, const tItemSubject& subject, std::wstring& message) {
    checked(subject.context.strings, &message,
            [&](tStatus2& status) { writer.isInIllegalState(subject.object, status, status); });
}

inline void saveWrites(tWriter& writer, const ItemContext& context, std::wstring& message) {
    checked(context.strings, &message, [&](tStatus2& status) { writer.save(status); });
}

}  // namespace nQZMorwen100
