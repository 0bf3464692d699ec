// A bag from a careless author. It lists the tags of a real one, but gives one and the same answer to every
// other call and writes none of its outputs, even when that answer is a success.
#pragma once

#include <utility>

#include "standin/com/Object.h"
#include "tools/host/Bag.h"

namespace host {

class ForeignBag final : public standin::com::Object<IqvSysPropertyBag4> {
public:
    /// An old bag admits to the first of the four interfaces only.
    ForeignBag(Bag listed, HRESULT answer, bool isOld)
        : listed_(std::move(listed)), answer_(answer), isOld_(isOld) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return Object::QueryInterface(isOld_ && iid == kIid ? GUID{} : iid, object);
    }

    HRESULT STDMETHODCALLTYPE GetPropertyTags(IqvSysEnumPropertyTag** tags) override {
        return listed_.raw()->GetPropertyTags(tags);
    }
    HRESULT STDMETHODCALLTYPE GetModifiedTags(IqvSysEnumPropertyTag** tags) override {
        return listed_.raw()->GetModifiedTags(tags);
    }

    HRESULT STDMETHODCALLTYPE HasProperty(ULONG) override { return answer_; }
    HRESULT STDMETHODCALLTYPE GetPropertyType(ULONG, ULONG*) override { return answer_; }
    HRESULT STDMETHODCALLTYPE RemoveProperty(ULONG) override { return answer_; }
    HRESULT STDMETHODCALLTYPE RemoveAllProperties() override { return answer_; }
    HRESULT STDMETHODCALLTYPE SetBool(ULONG, BOOL) override { return answer_; }
    HRESULT STDMETHODCALLTYPE SetLong(ULONG, LONG) override { return answer_; }
    HRESULT STDMETHODCALLTYPE SetULong(ULONG, ULONG) override { return answer_; }
    HRESULT STDMETHODCALLTYPE SetDouble(ULONG, double) override { return answer_; }
    HRESULT STDMETHODCALLTYPE SetGuid(ULONG, const GUID&) override { return answer_; }
    HRESULT STDMETHODCALLTYPE SetString(ULONG, const wchar_t*) override { return answer_; }
    HRESULT STDMETHODCALLTYPE SetLocalTime(ULONG, const qvSysAttrLocalTime&) override { return answer_; }
    HRESULT STDMETHODCALLTYPE SetTimestamp(ULONG, const qvSysAttrTimestampUTC&) override { return answer_; }
    HRESULT STDMETHODCALLTYPE GetBool(ULONG, BOOL*) override { return answer_; }
    HRESULT STDMETHODCALLTYPE GetLong(ULONG, LONG*) override { return answer_; }
    HRESULT STDMETHODCALLTYPE GetULong(ULONG, ULONG*) override { return answer_; }
    HRESULT STDMETHODCALLTYPE GetDouble(ULONG, double*) override { return answer_; }
    HRESULT STDMETHODCALLTYPE GetGuid(ULONG, GUID*) override { return answer_; }
    HRESULT STDMETHODCALLTYPE GetString(ULONG, BSTR*) override { return answer_; }
    HRESULT STDMETHODCALLTYPE GetLocalTime(ULONG, qvSysAttrLocalTime*) override { return answer_; }
    HRESULT STDMETHODCALLTYPE GetTimestamp(ULONG, qvSysAttrTimestampUTC*) override { return answer_; }
    HRESULT STDMETHODCALLTYPE Clone(IqvSysPropertyBag**) override { return answer_; }
    HRESULT STDMETHODCALLTYPE ClearModified() override { return answer_; }
    HRESULT STDMETHODCALLTYPE ClearModifiedTag(ULONG, BOOL*) override { return answer_; }
    HRESULT STDMETHODCALLTYPE SetModifiedTag(ULONG) override { return answer_; }
    HRESULT STDMETHODCALLTYPE Lock() override { return answer_; }
    HRESULT STDMETHODCALLTYPE Unlock() override { return answer_; }

private:
    bool extends(REFIID iid) const noexcept override { return iid == IqvSysPropertyBag::kIid; }

    const Bag listed_;
    const HRESULT answer_;
    const bool isOld_;
};

}  // namespace host
