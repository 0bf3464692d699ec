#include "expkit/propbag/PropertyBagHandle.h"

#include "expkit/com/BStr.h"
#include "expkit/com/HResultException.h"
#include "expkit/propbag/CqvDynamicPropertyBag.h"

namespace expkit {
namespace {

// The line of a failure tells which kind of operation failed.
constexpr const char* kSource = "expkit/propbag/PropertyBagHandle";
constexpr RaiseSite kNullBag{kSource, 39};
constexpr RaiseSite kRemovalFailed{kSource, 189};
constexpr RaiseSite kCloneFailed{kSource, 231};
constexpr RaiseSite kMarksNotCleared{kSource, 245};
constexpr RaiseSite kTagsNotListed{kSource, 253};
constexpr RaiseSite kModifiedTagsNotListed{kSource, 259};
constexpr RaiseSite kSetFailed{kSource, 292};
constexpr RaiseSite kGetFailed{kSource, 305};
constexpr RaiseSite kSetBeyondList{kSource, 314};
constexpr RaiseSite kGetBeyondList{kSource, 353};
constexpr RaiseSite kNegativeCount{kSource, 361};

template <class Interface, class T>
T read(const ComPtr<IqvSysPropertyBag4>& bag, HRESULT (STDMETHODCALLTYPE Interface::*getter)(ULONG, T*),
       std::uint32_t tag) {
    T value{};
    throwIfFailed((bag.get()->*getter)(tag, &value), kGetFailed);
    return value;
}

}  // namespace

PropertyBagHandle::PropertyBagHandle(ComPtr<IqvSysPropertyBag4> bag) : bag_(std::move(bag)) {
    if (!bag_) throw UnexpectedException(kNullBag);
}

PropertyBagHandle PropertyBagHandle::from(IUnknown* object) {
    return PropertyBagHandle(query<IqvSysPropertyBag4>(object));
}

PropertyBagHandle PropertyBagHandle::create() {
    return PropertyBagHandle(makeComObject<CqvDynamicPropertyBag>());
}

PropertyBagHandle PropertyBagHandle::clone() const {
    ComPtr<IqvSysPropertyBag> copy;
    throwIfFailed(bag_->Clone(copy.out()), kCloneFailed);
    return from(copy.get());
}

bool PropertyBagHandle::getBool(std::uint32_t tag) const {
    return read(bag_, &IqvSysPropertyBag::GetBool, tag) != FALSE;
}

std::int32_t PropertyBagHandle::getLong(std::uint32_t tag) const {
    return read(bag_, &IqvSysPropertyBag::GetLong, tag);
}

std::uint32_t PropertyBagHandle::getULong(std::uint32_t tag) const {
    return read(bag_, &IqvSysPropertyBag::GetULong, tag);
}

double PropertyBagHandle::getDouble(std::uint32_t tag) const {
    return read(bag_, &IqvSysPropertyBag::GetDouble, tag);
}

GUID PropertyBagHandle::getGuid(std::uint32_t tag) const {
    return read(bag_, &IqvSysPropertyBag::GetGuid, tag);
}

std::wstring PropertyBagHandle::getString(std::uint32_t tag) const {
    std::wstring value;
    throwIfFailed(bstrToWString(*this, tag, value), kGetFailed);
    return value;
}

qz::cpx::AbsTime PropertyBagHandle::getTimestamp(std::uint32_t tag) const {
    const auto value = read(bag_, &IqvSysPropertyBag2::GetTimestamp, tag);
    return {value.fraction, value.seconds};
}

void PropertyBagHandle::setBool(std::uint32_t tag, bool value) {
    throwIfFailed(bag_->SetBool(tag, value ? TRUE : FALSE), kSetFailed);
}

void PropertyBagHandle::setLong(std::uint32_t tag, std::int32_t value) {
    throwIfFailed(bag_->SetLong(tag, value), kSetFailed);
}

void PropertyBagHandle::setULong(std::uint32_t tag, std::uint32_t value) {
    throwIfFailed(bag_->SetULong(tag, value), kSetFailed);
}

void PropertyBagHandle::setDouble(std::uint32_t tag, double value) {
    throwIfFailed(bag_->SetDouble(tag, value), kSetFailed);
}

void PropertyBagHandle::setGuid(std::uint32_t tag, const GUID& value) {
    throwIfFailed(bag_->SetGuid(tag, value), kSetFailed);
}

void PropertyBagHandle::setString(std::uint32_t tag, const std::wstring& value) {
    throwIfFailed(setString(tag, value, std::nothrow), kSetFailed);
}

HRESULT PropertyBagHandle::setString(std::uint32_t tag, const std::wstring& value, std::nothrow_t) noexcept {
    return bag_->SetString(tag, value.c_str());
}

void PropertyBagHandle::setTimestamp(std::uint32_t tag, const qz::cpx::AbsTime& value) {
    throwIfFailed(bag_->SetTimestamp(tag, {value.fraction, value.seconds}), kSetFailed);
}

void PropertyBagHandle::clearModified() {
    throwIfFailed(bag_->ClearModified(), kMarksNotCleared);
}

TagIterator PropertyBagHandle::tagsBegin() const {
    ComPtr<IqvSysEnumPropertyTag> enumerator;
    throwIfFailed(bag_->GetPropertyTags(enumerator.out()), kTagsNotListed);
    return TagIterator(std::move(enumerator));
}

TagIterator PropertyBagHandle::modifiedTagsBegin() const {
    ComPtr<IqvSysEnumPropertyTag> enumerator;
    throwIfFailed(bag_->GetModifiedTags(enumerator.out()), kModifiedTagsNotListed);
    return TagIterator(std::move(enumerator));
}

void PropertyBagHandle::requireReadable(std::size_t index) {
    if (index >= kMaxListSize) throw FailException(kGetBeyondList);
}

void PropertyBagHandle::requireWritable(std::size_t index) {
    if (index >= kMaxListSize) throw FailException(kSetBeyondList);
}

std::size_t PropertyBagHandle::requireCount(std::int64_t count) {
    if (count < 0) throw ValidationValueException(kNegativeCount);
    return static_cast<std::size_t>(count);
}

void PropertyBagHandle::remove(std::uint32_t tag) {
    throwIfFailed(bag_->RemoveProperty(tag), kRemovalFailed);
}

HRESULT bstrToWString(const PropertyBagHandle& bag, std::uint32_t tag, std::wstring& value) {
    CqzBStr text;
    const HRESULT result = bag.bag()->GetString(tag, text.out());
    if (SUCCEEDED(result)) value = toWString(text);
    return result;
}

}  // namespace expkit
