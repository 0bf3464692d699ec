// Moves plain values in and out of any property bag or enumerator, through its interface alone. A call that
// fails throws com::Failure.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "qzcfghub/IqvSysPropertyBag.h"
#include "standin/com/Bstr.h"
#include "standin/com/Failure.h"
#include "standin/com/Ptr.h"
#include "standin/qzcfghub/Properties.h"

namespace standin {

/// What the enumerator has left; nothing for a null one.
inline std::vector<std::uint32_t> drain(IqvSysEnumPropertyTag* enumerator) {
    std::vector<std::uint32_t> tags;
    for (ULONG tag = 0; enumerator && com::check(enumerator->Next(1, &tag, nullptr), "Next") == S_OK;) {
        tags.push_back(tag);
    }
    return tags;
}

inline std::vector<std::wstring> drain(IqvSysEnumStringList* enumerator) {
    std::vector<std::wstring> texts;
    for (com::Bstr text;
         enumerator && com::check(enumerator->Next(1, text.put(), nullptr), "Next") == S_OK;) {
        texts.push_back(text.str());
    }
    return texts;
}

inline std::vector<std::uint32_t> tagsOf(IqvSysPropertyBag4& bag) {
    com::Ptr<IqvSysEnumPropertyTag> tags;
    com::check(bag.GetPropertyTags(tags.put()), "GetPropertyTags");
    return drain(tags.get());
}

inline std::vector<std::uint32_t> modifiedTagsOf(IqvSysPropertyBag4& bag) {
    com::Ptr<IqvSysEnumPropertyTag> tags;
    com::check(bag.GetModifiedTags(tags.put()), "GetModifiedTags");
    return drain(tags.get());
}

inline PropertyValue readValue(IqvSysPropertyBag4& bag, std::uint32_t tag) {
    const auto check = [tag](HRESULT code) {
        if (FAILED(code)) throw com::Failure(code, "reading property " + com::toHex(tag));
    };
    const auto read = [&]<class Owner, class T>(HRESULT (STDMETHODCALLTYPE Owner::*getter)(ULONG, T*)) {
        T value{};
        check((bag.*getter)(tag, &value));
        return value;
    };

    switch (read(&IqvSysPropertyBag::GetPropertyType)) {
    case qvSysPropertyTypeBool: return read(&IqvSysPropertyBag::GetBool) != FALSE;
    case qvSysPropertyTypeLong: return std::int32_t{read(&IqvSysPropertyBag::GetLong)};
    case qvSysPropertyTypeULong: return std::uint32_t{read(&IqvSysPropertyBag::GetULong)};
    case qvSysPropertyTypeDouble: return read(&IqvSysPropertyBag::GetDouble);
    case qvSysPropertyTypeGuid: return read(&IqvSysPropertyBag::GetGuid);
    case qvSysPropertyTypeString: {
        com::Bstr text;
        check(bag.GetString(tag, text.put()));
        return text.str();
    }
    default: {
        const qvSysAttrTimestampUTC time = read(&IqvSysPropertyBag2::GetTimestamp);
        return tSSTimeAbsolute{time.fraction, time.seconds};
    }
    }
}

inline void writeValue(IqvSysPropertyBag4& bag, std::uint32_t tag, const PropertyValue& value) {
    struct Writer {
        IqvSysPropertyBag4& bag;
        ULONG tag;

        HRESULT operator()(bool flag) const { return bag.SetBool(tag, flag); }
        HRESULT operator()(std::int32_t number) const { return bag.SetLong(tag, number); }
        HRESULT operator()(std::uint32_t number) const { return bag.SetULong(tag, number); }
        HRESULT operator()(double number) const { return bag.SetDouble(tag, number); }
        HRESULT operator()(const GUID& guid) const { return bag.SetGuid(tag, guid); }
        HRESULT operator()(const std::wstring& text) const { return bag.SetString(tag, text.c_str()); }
        HRESULT operator()(const tSSTimeAbsolute& time) const {
            return bag.SetTimestamp(tag, {time.fraction, time.seconds});
        }
    };

    const HRESULT code = std::visit(Writer{bag, tag}, value);
    if (FAILED(code)) throw com::Failure(code, "writing property " + com::toHex(tag));
}

inline Properties valuesOf(IqvSysPropertyBag4& bag, const std::vector<std::uint32_t>& tags) {
    Properties values;
    for (const std::uint32_t tag : tags) values.emplace(tag, readValue(bag, tag));
    return values;
}

}  // namespace standin
