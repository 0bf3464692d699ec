// The client's view of the framework, over the framework's COM object. Copies share that object, and the
// notification handler if there is one already. It takes no lock.
#pragma once

#include <cstdint>
#include <vector>

#include "expkit/com/ComPtr.h"
#include "expkit/framework/Framework.h"
#include "expkit/propbag/PropertyBagHandle.h"
#include "qzcfghub/IqvSysFramework.h"

namespace expkit {

template <class Bag>
class FrameworkHandle;

template <>
class FrameworkHandle<PropertyBagHandle> final : public Framework<PropertyBagHandle> {
public:
    using Bag = PropertyBagHandle;

    /// Creates a framework object.
    FrameworkHandle();

    Bag getPropertyBag() const override;
    Bags getPropertyBags(const Text& address) const override;
    Bags getPropertyBagsFor(const Text& address, std::uint32_t mode, const Bag& filter) const override;
    std::vector<Text> getStrings(const Text& address) const override;
    Bag getItemPropertyBag(const Text& item) const override;
    Objects getObjects(const Text& address) const override;
    void registerNotificationHandler(const Text& address, FrameworkCallback& callback) override;
    void unregisterNotificationHandler(const Text& address) const noexcept override;
    void requestItemTags(const Bag& bag, const TagVector& tags, bool flag) const override;
    void setItemU32(const Text& item, std::uint32_t value) const override;
    void frameworkCall11() const override;
    void frameworkCall12(const Text& first, const Text& second, std::uint32_t value, bool& flag,
                         Text& firstText, Text& secondText) const override;
    void applyPropertyBag(const Bag& bag, bool validateOnly, bool& flag, Text& message) const override;
    void frameworkCall14(const Text& first, const Text& second, const Text& third) const override;
    Text frameworkCall15(Bag bag, std::uint32_t value) const override;
    void frameworkCall16(const Text& item, bool flag) const override;
    Text frameworkCall17(const Text& item, bool flag, std::uint32_t value) const override;
    void frameworkCall18(const Text& first, const Text& second, bool flag, const Text& third,
                         const Bag& bag) const override;
    void frameworkCall19(const Text& first, const Text& second, bool flag, const Text& third) const override;
    void frameworkCall20(const Text& first, const Text& second) const override;
    void frameworkCall21(const Text& item, std::uintptr_t value, std::uint32_t& number,
                         Text& message) const override;
    void frameworkCall22(bool flag) const override;
    void frameworkCall23(const Bag& bag, bool first, bool second, bool& flag, Text& message) const override;
    Bag frameworkCall24(const Text& item, const Bag& bag, bool flag, Text& message) const override;
    void frameworkCall25(const Text& item, std::uint32_t value, bool& flag, Text& message) const override;
    Bags frameworkCall26(const Text& address) const override;
    void importItems(const Text& name, const Bags& bags, const Bags* moreBags, std::uint32_t value,
                     const std::vector<ImportRecord>& records, bool flag, bool& inOutFlag,
                     Objects& results) const override;
    void frameworkCall28(const Text& item, std::uint32_t value, Text& message) const override;

private:
    ComPtr<IqvSysFramework> framework_;
    ComPtr<IqvSysNotificationHandler> handler_;  ///< Null until the first registration.
};

}  // namespace expkit
