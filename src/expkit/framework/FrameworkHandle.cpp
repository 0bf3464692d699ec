#include "expkit/framework/FrameworkHandle.h"

#include <utility>

#include "expkit/com/BStr.h"
#include "expkit/com/HResultException.h"
#include "expkit/framework/CqvNotificationHandler.h"
#include "expkit/framework/Enumeration.h"
#include "qz/cpx/SafeInteger.h"

namespace expkit {
namespace {

using Handle = FrameworkHandle<PropertyBagHandle>;

constexpr RaiseSite at(std::uint32_t line) {
    return {"FrameworkHandle", line};
}

constexpr RaiseSite kNoFramework = at(33);
constexpr RaiseSite kGetPropertyBagFailed = at(202);
constexpr RaiseSite kGetPropertyBagsFailed = at(217);
constexpr RaiseSite kGetPropertyBagsForFailed = at(234);
constexpr RaiseSite kGetStringsFailed = at(248);
constexpr RaiseSite kGetItemPropertyBagFailed = at(274);
constexpr RaiseSite kGetObjectsFailed = at(289);
constexpr RaiseSite kRegistrationFailed = at(316);
constexpr RaiseSite kNoTagsRequested = at(336);
constexpr RaiseSite kRequestItemTagsFailed = at(341);
constexpr RaiseSite kSetItemU32Failed = at(349);
constexpr RaiseSite kCall11Failed = at(355);
constexpr RaiseSite kCall12Failed = at(371);
constexpr RaiseSite kApplyFailed = at(390);
constexpr RaiseSite kCall14Failed = at(405);
constexpr RaiseSite kCall15Failed = at(413);
constexpr RaiseSite kCall16Failed = at(428);
constexpr RaiseSite kCall17Failed = at(441);
constexpr RaiseSite kCall18Failed = at(457);
constexpr RaiseSite kCall19Failed = at(474);
constexpr RaiseSite kCall20Failed = at(486);
constexpr RaiseSite kCall21Failed = at(502);
constexpr RaiseSite kCall22Failed = at(510);
constexpr RaiseSite kCall23Failed = at(526);
constexpr RaiseSite kCall24Failed = at(543);
constexpr RaiseSite kCall25Failed = at(572);
constexpr RaiseSite kCall26Failed = at(583);
constexpr RaiseSite kImportFailed = at(653);
constexpr RaiseSite kCall28Failed = at(669);
constexpr RaiseSite kNoCollection = at(699);

constexpr ULONG kInstantiationFlags = 0;
constexpr ULONG kFrameworkVersion = 1;

template <class Interface>
ComPtr<Interface> require(IUnknown* object, RaiseSite site) {
    auto offered = query<Interface>(object);
    if (!offered) throw HResultException(E_NOINTERFACE, site);
    return offered;
}

/// The outputs of a call that explains its failure. They reach the caller whether or not the call succeeded.
struct Reply {
    void deliver(HRESULT result, RaiseSite site, std::wstring& message) const {
        message = toWString(text);
        if (FAILED(result)) throw HResultException(result, site, message);
    }

    template <OneOf<bool, std::uint32_t> Number>
    void deliver(HRESULT result, RaiseSite site, Number& answer, std::wstring& message) const {
        answer = static_cast<Number>(number);
        deliver(result, site, message);
    }

    ULONG number = 0;
    CqzBStr text;
};

/// Skips the objects that are not bags.
Handle::Bags readBags(IqvSysEnumObject* enumerator) {
    Handle::Bags bags;
    for (const auto& object : readObjects(enumerator)) {
        if (auto bag = query<IqvSysPropertyBag4>(object.get())) bags.emplace_back(std::move(bag));
    }
    return bags;
}

ComPtr<IqvSysPropertyBagList> makeBagList(const Handle::Bags& bags) {
    ComPtr<IqvSysPropertyBagCollection> collection;
    throwIfFailed(qzsysCreatePropertyBagCollection(collection.out()), kNoCollection);
    for (const auto& bag : bags) throwIfFailed(collection->Add(bag.bag().get()), kNoCollection);
    return require<IqvSysPropertyBagList>(collection.get(), kNoCollection);
}

/// The entries point into the records.
std::vector<qvSysImportEntry> makeImportEntries(const std::vector<ImportRecord>& records) {
    std::vector<qvSysImportEntry> entries;
    entries.reserve(records.size());
    for (const auto& record : records) {
        entries.push_back({record.name.c_str(), record.detail.c_str(), record.action});
    }
    return entries;
}

}  // namespace

Handle::FrameworkHandle() {
    throwIfFailed(qzsysInstantiateFramework2(kInstantiationFlags, kFrameworkVersion, framework_.out()),
                  kNoFramework);
}

Handle::Bag Handle::getPropertyBag() const {
    ComPtr<IUnknown> object;
    throwIfFailed(framework_->CreatePropertyBag(object.out()), kGetPropertyBagFailed);
    return Bag::from(object.get());
}

Handle::Bags Handle::getPropertyBags(const Text& address) const {
    ComPtr<IqvSysEnumObject> bags;
    throwIfFailed(framework_->GetPropertyBags(address.c_str(), bags.out()), kGetPropertyBagsFailed);
    return readBags(bags.get());
}

Handle::Bags Handle::getPropertyBagsFor(const Text& address, std::uint32_t mode, const Bag& filter) const {
    ComPtr<IqvSysEnumObject> bags;
    throwIfFailed(framework_->GetPropertyBagsFor(address.c_str(), mode, filter.bag().get(), bags.out()),
                  kGetPropertyBagsForFailed);
    return readBags(bags.get());
}

std::vector<Handle::Text> Handle::getStrings(const Text& address) const {
    ComPtr<IqvSysEnumStringList> strings;
    throwIfFailed(framework_->GetStrings(address.c_str(), strings.out()), kGetStringsFailed);
    return readStrings(strings.get());
}

Handle::Bag Handle::getItemPropertyBag(const Text& item) const {
    ComPtr<IUnknown> object;
    throwIfFailed(framework_->GetItemPropertyBag(item.c_str(), object.out()), kGetItemPropertyBagFailed);
    return Bag::from(object.get());
}

Handle::Objects Handle::getObjects(const Text& address) const {
    ComPtr<IqvSysEnumObject> objects;
    throwIfFailed(framework_->GetObjects(address.c_str(), objects.out()), kGetObjectsFailed);
    return readObjects(objects.get());
}

void Handle::registerNotificationHandler(const Text& address, FrameworkCallback& callback) {
    if (!handler_) handler_ = makeComObject<CqvNotificationHandler>();
    throwIfFailed(framework_->RegisterNotificationHandler(address.c_str(), handler_.get(), &callback),
                  kRegistrationFailed);
}

void Handle::unregisterNotificationHandler(const Text& address) const noexcept {
    framework_->RegisterNotificationHandler(address.c_str(), nullptr, nullptr);
}

void Handle::requestItemTags(const Bag& bag, const TagVector& tags, bool flag) const {
    if (tags.empty()) throw InvalidArgException(kNoTagsRequested);
    // On Windows ULONG is a type of its own, though just as wide.
    const std::vector<ULONG> array(tags.begin(), tags.end());
    const ULONG count = qz::cpx::numericCast(array.size());
    const HRESULT result = framework_->RequestItemTags(bag.bag().get(), count, array.data(), flag);
    throwIfFailed(result, kRequestItemTagsFailed);
}

void Handle::setItemU32(const Text& item, std::uint32_t value) const {
    throwIfFailed(framework_->SetItemU32(item.c_str(), value), kSetItemU32Failed);
}

void Handle::frameworkCall11() const {
    throwIfFailed(framework_->Method12(), kCall11Failed);
}

void Handle::frameworkCall12(const Text& first, const Text& second, std::uint32_t value, bool& flag,
                             Text& firstText, Text& secondText) const {
    ULONG number = 0;
    CqzBStr firstAnswer;
    CqzBStr secondAnswer;
    const HRESULT result = framework_->Method13(first.c_str(), second.c_str(), value, &number,
                                                firstAnswer.out(), secondAnswer.out());
    throwIfFailed(result, kCall12Failed);
    flag = number != 0;
    firstText = toWString(firstAnswer);
    secondText = toWString(secondAnswer);
}

void Handle::applyPropertyBag(const Bag& bag, bool validateOnly, bool& flag, Text& message) const {
    Reply reply;
    const HRESULT result =
        framework_->ApplyPropertyBag(bag.bag().get(), validateOnly, &reply.number, reply.text.out());
    reply.deliver(result, kApplyFailed, flag, message);
}

void Handle::frameworkCall14(const Text& first, const Text& second, const Text& third) const {
    throwIfFailed(framework_->Method15(first.c_str(), second.c_str(), third.c_str()), kCall14Failed);
}

Handle::Text Handle::frameworkCall15(Bag bag, std::uint32_t value) const {
    CqzBStr text;
    throwIfFailed(framework_->Method16(bag.bag().get(), value, text.out()), kCall15Failed);
    return toWString(text);
}

void Handle::frameworkCall16(const Text& item, bool flag) const {
    throwIfFailed(framework_->Method17(item.c_str(), flag), kCall16Failed);
}

Handle::Text Handle::frameworkCall17(const Text& item, bool flag, std::uint32_t value) const {
    CqzBStr text;
    throwIfFailed(framework_->Method22(item.c_str(), flag, value, text.out()), kCall17Failed);
    return toWString(text);
}

void Handle::frameworkCall18(const Text& first, const Text& second, bool flag, const Text& third,
                             const Bag& bag) const {
    throwIfFailed(framework_->Method23(first.c_str(), second.c_str(), flag, third.c_str(), bag.bag().get()),
                  kCall18Failed);
}

void Handle::frameworkCall19(const Text& first, const Text& second, bool flag, const Text& third) const {
    throwIfFailed(framework_->Method24(first.c_str(), second.c_str(), flag, third.c_str()), kCall19Failed);
}

void Handle::frameworkCall20(const Text& first, const Text& second) const {
    throwIfFailed(framework_->Method25(first.c_str(), second.c_str()), kCall20Failed);
}

void Handle::frameworkCall21(const Text& item, std::uintptr_t value, std::uint32_t& number,
                             Text& message) const {
    Reply reply;
    const HRESULT result = framework_->Method26(item.c_str(), value, &reply.number, reply.text.out());
    reply.deliver(result, kCall21Failed, number, message);
}

void Handle::frameworkCall22(bool flag) const {
    throwIfFailed(framework_->Method27(flag), kCall22Failed);
}

void Handle::frameworkCall23(const Bag& bag, bool first, bool second, bool& flag, Text& message) const {
    const auto extension = require<IqvSysFrameworkExtensionA>(framework_.get(), kCall23Failed);
    Reply reply;
    reply.deliver(extension->Method28(bag.bag().get(), first, second, &reply.number, reply.text.out()),
                  kCall23Failed, flag, message);
}

Handle::Bag Handle::frameworkCall24(const Text& item, const Bag& bag, bool flag, Text& message) const {
    const auto extension = require<IqvSysFrameworkExtensionA>(framework_.get(), kCall24Failed);
    Reply reply;
    ComPtr<IUnknown> object;
    reply.deliver(extension->Method33(item.c_str(), bag.bag().get(), flag, reply.text.out(), object.out()),
                  kCall24Failed, message);
    return flag ? getPropertyBag() : Bag::from(object.get());
}

void Handle::frameworkCall25(const Text& item, std::uint32_t value, bool& flag, Text& message) const {
    const auto extension = require<IqvSysFrameworkExtensionA>(framework_.get(), kCall25Failed);
    Reply reply;
    const HRESULT result = extension->Method34(item.c_str(), value, &reply.number, reply.text.out());
    reply.deliver(result, kCall25Failed, flag, message);
}

Handle::Bags Handle::frameworkCall26(const Text& address) const {
    const auto extension = require<IqvSysFrameworkExtensionB>(framework_.get(), kCall26Failed);
    ComPtr<IqvSysEnumObject> bags;
    throwIfFailed(extension->Method35(address.c_str(), bags.out()), kCall26Failed);
    return readBags(bags.get());
}

void Handle::importItems(const Text& name, const Bags& bags, const Bags* moreBags, std::uint32_t value,
                         const std::vector<ImportRecord>& records, bool flag, bool& inOutFlag,
                         Objects& results) const {
    const auto extension = require<IqvSysFrameworkExtensionB>(framework_.get(), kImportFailed);
    const auto list = makeBagList(bags);
    const auto secondList = moreBags ? makeBagList(*moreBags) : ComPtr<IqvSysPropertyBagList>();
    const auto entries = makeImportEntries(records);

    ULONG number = inOutFlag;
    ComPtr<IqvSysEnumObject> objects;
    const HRESULT result = extension->ImportItems(
        name.c_str(), list.get(), secondList.get(), value, qz::cpx::numericCast(entries.size()),
        entries.empty() ? nullptr : entries.data(), flag, &number, objects.out());

    inOutFlag = number != 0;
    results = readObjects(objects.get());
    if (FAILED(result)) throw ImportException(result, kImportFailed, results);
}

void Handle::frameworkCall28(const Text& item, std::uint32_t value, Text& message) const {
    const auto extension = require<IqvSysFrameworkExtensionC>(framework_.get(), kCall28Failed);
    Reply reply;
    reply.deliver(extension->Method4(item.c_str(), value, reply.text.out()), kCall28Failed, message);
}

}  // namespace expkit
