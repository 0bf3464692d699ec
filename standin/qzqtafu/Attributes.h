// The numbered, typed values that products, stored objects and devices all have.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "qzqtafu/tValue.h"
#include "standin/qzqtafu/Entry.h"

namespace nQZQTAS100 {

/// Exact, so that a change of case counts as a change.
inline bool operator==(const tCaseInsensitiveBasicString& left, const tCaseInsensitiveBasicString& right) {
    return left.text == right.text;
}

}  // namespace nQZQTAS100

namespace standin {

using Value = nQZYBJ100::tValuePtr::tVariant;
using Attributes = std::map<tAttributeID, Value>;
using Text = nQZQTAS100::tCaseInsensitiveBasicString;
using Names = std::vector<std::wstring>;

/// Null when the attribute is missing or of another type.
template <class T>
const T* findValue(const Attributes& all, tAttributeID attribute) {
    const auto found = all.find(attribute);
    return found == all.end() ? nullptr : std::get_if<T>(&found->second);
}

template <class T>
T valueOr(const Attributes& all, tAttributeID attribute, T fallback = {}) {
    const T* value = findValue<T>(all, attribute);
    return value ? *value : fallback;
}

/// Leaves `out` as it was and reports why when there is no such T. That is too common to be worth throwing.
template <class T>
void readValue(const Attributes& all, tAttributeID attribute, T& out, tStatus2& status) {
    if (const T* value = findValue<T>(all, attribute)) {
        out = *value;
    } else {
        report(status, all.contains(attribute) ? statuses::kWrongType : statuses::kNoSuchAttribute);
    }
}

}  // namespace standin
