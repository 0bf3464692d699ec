// An item's two links: the child link says where the item sits, and the parent link what it is for the items
// that sit in it. They are parts of the item like the attribute parts, chosen at run time by its product.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Types.h"

namespace nQZMorwen100 {

/// A child and the parent that it sits in publish the same kind.
enum class tLinkKind : std::uint32_t {
    kBuiltIn = 0,
    kPciPxi = 1,
    kUsb = 2,
    kNetwork = 6,
    kVamo = 7,
    kMerx = 8,
    kVedo = 9,
    kRelvane = 10,
    kQub = 11,
    kAccessory = 13,
    kRelvaneDevice = 15,
};

inline constexpr std::uint32_t kMaxLinkKind = 15;
inline constexpr std::int32_t kNoSlot = -1;

/// `update`, `validate` and `apply` come without the item lock, on any thread; the others come under it.
class iLink {
public:
    virtual ~iLink() = default;

    virtual void registerTags(TagKindMap& registry) const = 0;
    virtual void refresh() {}

    /// Answers whether a value changed.
    virtual bool update(const TagVector& /*request*/) { return false; }
    virtual void validate(const PropertyBagHandle& /*bag*/, const TagVector& /*request*/, TagSet& /*handled*/,
                          std::wstring& /*message*/) {}

    /// Answers whether the item is to be reported as changed.
    virtual bool apply(const PropertyBagHandle& /*bag*/, const TagVector& /*request*/, bool& /*applyFlag*/,
                       std::wstring& /*message*/) {
        return false;
    }
    virtual void fillPropertyBag(PropertyBagHandle& bag) const = 0;

    /// Answers whether what it publishes depends on the language.
    virtual bool onLanguageChanged(std::uint32_t /*languageId*/) { return false; }
    virtual void collectExportTags(TagSet& /*tags*/) const {}
};

// The factories never answer null; they throw UnexpectedException for a product that no link fits.

class iLinkChild : public iLink {
public:
    static std::unique_ptr<iLinkChild> create(const tItemSubject& subject);
};

class iLinkParent : public iLink {
public:
    static std::unique_ptr<iLinkParent> create(const tItemSubject& subject);
};

/// Appends the kinds of bus that a product with this link kind, at most kMaxLinkKind, may plug into. Throws
/// ValidationValueException for a kind that no link has.
void getAllowedCarrierKinds(std::vector<tBusType>& carrierKinds, std::uint32_t linkKind);

}  // namespace nQZMorwen100
