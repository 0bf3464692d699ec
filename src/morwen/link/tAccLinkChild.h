// An accessory or a signal-conditioning carrier, which is connected to a device at one of its connectors. The
// storage keeps that device by its name; the link publishes its identifier.
#pragma once

#include <optional>
#include <string>

#include "morwen/link/tPublishingLink.h"

namespace nQZMorwen100 {

class tAccLinkChild final : public tPublishingLink<tAccLinkChild> {
public:
    /// Where the storage keeps the connection of one category.
    struct tConnection {
        tStorageClass category;
        bool connectable;  ///< The user may change it.
        std::optional<tAttributeID> device;
        std::optional<tAttributeID> position;
    };

    explicit tAccLinkChild(const tItemSubject& subject);

    void refresh() override;
    void validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                  std::wstring& message) override;
    bool apply(const PropertyBagHandle& bag, const TagVector& request, bool& applyFlag,
               std::wstring& message) override;

    auto properties() const { return expkit::PropertyGroup(kind_, device_, position_); }

private:
    /// `status` receives a failure to read how a Merx chassis is controlled, though not its silence, which
    /// means that it has no connection.
    tConnection resolveConnection(const tReader& reader, tStatus2& status) const;

    /// The writer that holds the requested changes; none when the request does not concern this link.
    std::optional<tWriter> write(const PropertyBagHandle& bag, const TagVector& request,
                                 TagSet& handled) const;

    const tItemSubject& subject_;
    const tConnection& connection_;
    const tKindProperty<> kind_{tLinkKind::kAccessory};
    expkit::ItemProperty<nTag::kParentName> device_;
    expkit::ItemProperty<nTag::kSlot> position_{kNoSlot};
};

}  // namespace nQZMorwen100
