// A device's storage object: its identity, its name, whether it is there, and for a network device whether it
// can be reached and who has reserved it. The part also renames and deletes the object.
#pragma once

#include <cstdint>
#include <string>

#include "expkit/propbag/ItemProperty.h"
#include "morwen/attributes/tIdentityProperties.h"
#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Tags.h"

namespace nQZMorwen100 {

class tObjectAttributes {
public:
    explicit tObjectAttributes(const tItemSubject& subject);

    const ItemId& itemId() const noexcept { return identity_.itemId(); }

    void refresh();
    void registerTags(TagKindMap& registry) const;
    void fillPropertyBag(PropertyBagHandle& bag) const;
    bool onLanguageChanged(std::uint32_t languageId) const noexcept;
    void collectExportTags(TagSet& tags) const;
    bool update(const TagVector& request);
    void validate(const PropertyBagHandle& bag, const TagVector& request, TagSet& handled,
                  std::wstring& message) const;
    bool apply(const PropertyBagHandle& bag, const TagVector& request, bool& applyFlag,
               std::wstring& message);

    bool rename(const std::wstring& newName, std::uint32_t flags, ItemId& otherItem) const;
    /// `released` tells, also when it throws, whether the device was released here, which its item shows.
    void deleteObject(std::int32_t mode, bool& hadChildren, std::wstring& message, bool& released);

    /// Learns from the outcome of an operation on the device whether it can be reached. Answers whether that
    /// changed anything.
    bool refreshNetworkState(std::int32_t outcome);

private:
    struct tNetworkState {
        std::int32_t reachability;
        std::uint32_t reservation;

        bool operator==(const tNetworkState&) const = default;
    };

    tNetworkState networkState() const;
    tNetworkState queryNetworkDevice(tNetworkState state) const;
    bool storeNetworkState(tNetworkState state);

    /// Called under `lock_`.
    bool updatePresence();

    void recordReservationWish(std::uint32_t reservation, std::wstring& message) const;
    bool runReservationCommand(std::uint32_t command, std::wstring& message);

    const tItemSubject& subject_;
    tIdentityProperties identity_;
    const bool isNetworkDevice_;
    const std::int32_t productTextId_;

    mutable tFastMutex lock_;  ///< Guards the next five members.
    bool present_ = false;
    bool notReady_ = false;
    expkit::Property<nTag::kPresence> presence_;
    expkit::Property<nTag::kReachability> reachability_;
    expkit::Property<nTag::kReservationStatus> reservation_;

    const expkit::Property<nTag::kReservationCommand> reservationCommand_;
};

}  // namespace nQZMorwen100
