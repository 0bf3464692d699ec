// The configuration framework as one of its clients sees it, which is how an expert reads and changes the
// items of another system. An operation whose meaning this project does not depend on is named after its
// slot.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "expkit/Types.h"
#include "expkit/com/ComPtr.h"
#include "expkit/framework/FrameworkCallback.h"

namespace expkit {

struct ImportRecord {
    std::wstring name;
    std::wstring detail;
    std::uint32_t action = 0;
};

/// A failure of the framework is thrown as an HResultException. An operation with a `message` output stores
/// all its outputs first, and the message is also the exception's description.
template <class Bag>
class Framework {
public:
    using Text = std::wstring;
    using Bags = std::vector<Bag>;
    using Objects = std::vector<ComPtr<IUnknown>>;

    virtual ~Framework() = default;

    /// A new, empty bag of the framework's.
    virtual Bag getPropertyBag() const = 0;

    /// The bags of the items of the system at `address`.
    virtual Bags getPropertyBags(const Text& address) const = 0;
    virtual Bags getPropertyBagsFor(const Text& address, std::uint32_t mode, const Bag& filter) const = 0;
    virtual std::vector<Text> getStrings(const Text& address) const = 0;
    virtual Bag getItemPropertyBag(const Text& item) const = 0;
    virtual Objects getObjects(const Text& address) const = 0;

    /// The caller keeps `callback` alive for as long as it is registered.
    virtual void registerNotificationHandler(const Text& address, FrameworkCallback& callback) = 0;
    virtual void unregisterNotificationHandler(const Text& address) const noexcept = 0;

    /// Refuses an empty list of tags.
    virtual void requestItemTags(const Bag& bag, const TagVector& tags, bool flag) const = 0;
    virtual void setItemU32(const Text& item, std::uint32_t value) const = 0;
    virtual void frameworkCall11() const = 0;
    virtual void frameworkCall12(const Text& first, const Text& second, std::uint32_t value, bool& flag,
                                 Text& firstText, Text& secondText) const = 0;

    /// Checks, and unless `validateOnly` writes, the modified values of a bag that the framework served.
    virtual void applyPropertyBag(const Bag& bag, bool validateOnly, bool& flag, Text& message) const = 0;

    virtual void frameworkCall14(const Text& first, const Text& second, const Text& third) const = 0;
    virtual Text frameworkCall15(Bag bag, std::uint32_t value) const = 0;
    virtual void frameworkCall16(const Text& item, bool flag) const = 0;
    virtual Text frameworkCall17(const Text& item, bool flag, std::uint32_t value) const = 0;
    virtual void frameworkCall18(const Text& first, const Text& second, bool flag, const Text& third,
                                 const Bag& bag) const = 0;
    virtual void frameworkCall19(const Text& first, const Text& second, bool flag,
                                 const Text& third) const = 0;
    virtual void frameworkCall20(const Text& first, const Text& second) const = 0;
    virtual void frameworkCall21(const Text& item, std::uintptr_t value, std::uint32_t& number,
                                 Text& message) const = 0;
    virtual void frameworkCall22(bool flag) const = 0;

    // The rest need an extension of the framework, and throw E_NOINTERFACE where it is missing.
    virtual void frameworkCall23(const Bag& bag, bool first, bool second, bool& flag,
                                 Text& message) const = 0;

    /// With `flag` set the answer is a new, empty bag, whatever the framework returned.
    virtual Bag frameworkCall24(const Text& item, const Bag& bag, bool flag, Text& message) const = 0;
    virtual void frameworkCall25(const Text& item, std::uint32_t value, bool& flag, Text& message) const = 0;
    virtual Bags frameworkCall26(const Text& address) const = 0;

    /// `moreBags` may be null. A failed import stores its outputs too, and throws ImportException.
    virtual void importItems(const Text& name, const Bags& bags, const Bags* moreBags, std::uint32_t value,
                             const std::vector<ImportRecord>& records, bool flag, bool& inOutFlag,
                             Objects& results) const = 0;
    virtual void frameworkCall28(const Text& item, std::uint32_t value, Text& message) const = 0;
};

}  // namespace expkit
