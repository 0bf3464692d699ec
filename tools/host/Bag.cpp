/*
 * Wraps the framework's property bag calls so that a failure becomes an exception. Each method
 * that reads or changes a bag holds a TestWork meanwhile, which keeps injected faults away from
 * the host's own work. New bags pass through wrap as well, to get the interface that the other
 * methods use.
 */
#include "tools/host/Bag.h"

#include "qzcfghub/IqvSysFramework.h"
#include "standin/qzcfghub/BagAccess.h"
#include "standin/qzzelku/TestWork.h"

namespace host {

namespace com = standin::com;
using standin::TestWork;

Bag Bag::request(const Properties& values) {
    constexpr ULONG kFrameworkVersion = 1;

    const TestWork ownWork;
    com::Ptr<IqvSysFramework> framework;
    com::check(qzsysInstantiateFramework2(0, kFrameworkVersion, framework.put()),
               "qzsysInstantiateFramework2");
    com::Ptr<IUnknown> created;
    com::check(framework->CreatePropertyBag(created.put()), "CreatePropertyBag");

    Bag result = wrap(created.get());
    for (const auto& [tag, value] : values) result.set(tag, value);
    return result;
}

Bag Bag::wrap(IUnknown* bag) {
    Bag result;
    result.bag_ = com::query<IqvSysPropertyBag4>(bag);
    // Null in gives an empty Bag; only a real object without the interface is a failure.
    if (bag && !result) throw com::Failure(E_NOINTERFACE, "asking for IqvSysPropertyBag4");
    return result;
}

bool Bag::has(std::uint32_t tag) const {
    const TestWork ownWork;
    // HasProperty may succeed with a code other than S_OK, which counts as no; check throws for
    // failures only.
    return com::check(bag().HasProperty(tag), "HasProperty") == S_OK;
}

PropertyValue Bag::value(std::uint32_t tag) const {
    const TestWork ownWork;
    return standin::readValue(bag(), tag);
}

Properties Bag::values() const {
    const TestWork ownWork;
    return standin::valuesOf(bag(), standin::tagsOf(bag()));
}

Tags Bag::modifiedTags() const {
    const TestWork ownWork;
    return standin::modifiedTagsOf(bag());
}

Bag& Bag::set(std::uint32_t tag, const PropertyValue& value) {
    const TestWork ownWork;
    standin::writeValue(bag(), tag, value);
    return *this;
}

Bag& Bag::remove(std::uint32_t tag) {
    const TestWork ownWork;
    com::check(bag().RemoveProperty(tag), "RemoveProperty");
    return *this;
}

Bag Bag::with(const Properties& changes) const {
    const TestWork ownWork;
    Bag edited = request(values());
    // request has marked every copied value, so the marks go before the changes are set and make
    // their own.
    com::check(edited.bag().ClearModified(), "ClearModified");
    for (const auto& [tag, value] : changes) edited.set(tag, value);
    return edited;
}

IqvSysPropertyBag4& Bag::bag() const {
    if (!bag_) throw std::runtime_error("there is no property bag");
    return *bag_;
}

}  // namespace host
