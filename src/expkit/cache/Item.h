// One thing that an expert serves. The library reaches items only through this interface; every operation
// may be called from any thread, and reports failure by an exception.
#pragma once

#include <cstdint>
#include <string>

#include "expkit/Types.h"
#include "expkit/framework/BinaryImageHandle.h"
#include "expkit/propbag/PropertyBagHandle.h"
#include "expkit/propbag/TagKindMap.h"

namespace expkit {

class Item {
public:
    virtual ~Item() = default;

    /// The mode under which exactly this tag was registered at the last refresh.
    virtual Mode getTagKind(std::uint32_t tag) const = 0;

    /// Makes the next refreshIfStale read everything again, and answers whether that was already due. Takes
    /// no lock.
    virtual bool markStale() noexcept = 0;
    virtual void refreshIfStale() = 0;

    /// Reads the values behind these tags again, and answers whether any changed.
    virtual bool updateTags(const TagVector& tags) = 0;

    /// A new bag with every property that is offered.
    virtual PropertyBagHandle getProperties() const = 0;
    virtual ItemId getName() const = 0;
    virtual void onLanguageChanged(std::uint32_t languageId) = 0;

    /// Answers whether the name changed. `otherItem` receives the item that had to give the name up, if any.
    virtual bool rename(const std::wstring& newName, std::uint32_t flags, ItemId& otherItem) = 0;

    /// Checks the bag's values for `tags`, and writes nothing. `handled` gains the tags it takes charge of.
    virtual void validateProperties(const PropertyBagHandle& bag, const TagVector& tags, TagSet& handled,
                                    std::wstring& message) = 0;
    virtual void applyProperties(const PropertyBagHandle& bag, const TagVector& tags, bool& applyFlag,
                                 std::wstring& message) = 0;
    virtual void getDynamicTags(TagSet& tags) = 0;

    virtual void selfTest(std::int32_t mode, bool& result, std::wstring& message) = 0;
    virtual void reset(std::int32_t mode, std::wstring& message) = 0;
    virtual void selfCalibrate(std::wstring& message) = 0;

    /// Answers the handle by which the next three name the session.
    virtual std::wstring beginFirmwareSession(bool flag, std::uint32_t value) = 0;
    virtual void writeFirmwareImage(const std::wstring& session, bool flag, const std::wstring& imageName,
                                    const BinaryImageHandle& image) = 0;
    virtual void firmwareSessionOperation(const std::wstring& session, bool flag,
                                          const std::wstring& text) = 0;
    virtual void endFirmwareSession(const std::wstring& session) = 0;
    virtual void queryFirmwareManager(std::uint32_t& state, std::int32_t& progress,
                                      std::wstring& message) = 0;

    virtual void deleteItem(std::int32_t mode, bool& flag, std::wstring& message) = 0;
    virtual void collectExportTags(TagSet& tags) = 0;

    /// Whether a read that is made only as the item is built failed, so that the item shows a default where
    /// it should show a value. Such an item is built again. Takes no lock.
    virtual bool isBuiltShort() const noexcept = 0;

    /// Whether the last refresh could not read all, so that the item shows some values as they were rather
    /// than as they are stored. Takes no lock.
    virtual bool isRefreshedShort() const noexcept { return false; }

    /// Whether the framework holds something that only this item object knows, such as an open firmware
    /// session, so that the item is not to be put aside for a new one.
    virtual bool holdsSessions() const noexcept { return false; }
};

}  // namespace expkit
