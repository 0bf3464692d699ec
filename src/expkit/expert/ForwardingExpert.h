// An expert that hands every operation on existing items to another object: to an ItemCacheExpert, or to a
// further expert. Identity, listing, creation and import are left to the derived class.
#pragma once

#include "expkit/expert/Expert.h"

namespace expkit {

template <class Target>
class ForwardingExpert : public Expert {
public:
    using Expert::Expert;

    void getAllItemProperties(std::vector<BagPtr>& bags) override { target().getAllItemProperties(bags); }
    BagPtr getItemProperties(const ItemId& name) override { return target().getItemProperties(name); }
    BagPtr getItemPropertiesForTags(const ItemId& name, const TagVector& tags, bool asynchronous) override {
        return target().getItemPropertiesForTags(name, tags, asynchronous);
    }
    void setLanguage(std::uint32_t languageId) override { target().setLanguage(languageId); }
    void renameItem(const ItemId& name, const std::wstring& newName, std::uint32_t flags,
                    ItemId& otherItem) override {
        target().renameItem(name, newName, flags, otherItem);
    }
    void validateItemProperties(const ItemId& name, const PropertyBagHandle& bag, TagSet& handled,
                                std::wstring& text) override {
        target().validateItemProperties(name, bag, handled, text);
    }
    void applyItemProperties(const ItemId& name, const PropertyBagHandle& bag, bool& applyFlag,
                             std::wstring& text) override {
        target().applyItemProperties(name, bag, applyFlag, text);
    }
    void getItemDynamicTags(const ItemId& name, TagSet& tags) override {
        target().getItemDynamicTags(name, tags);
    }
    void selfTestItem(const ItemId& name, std::int32_t mode, bool& result, std::wstring& text) override {
        target().selfTestItem(name, mode, result, text);
    }
    void resetItem(const ItemId& name, std::int32_t mode, std::wstring& text) override {
        target().resetItem(name, mode, text);
    }
    void selfCalibrateItem(const ItemId& name, std::wstring& text) override {
        target().selfCalibrateItem(name, text);
    }
    std::wstring beginFirmwareSession(const ItemId& name, bool flag, std::uint32_t value) override {
        return target().beginFirmwareSession(name, flag, value);
    }
    void writeFirmwareImage(const ItemId& name, const std::wstring& session, bool flag,
                            const std::wstring& imageName, const BinaryImageHandle& image) override {
        target().writeFirmwareImage(name, session, flag, imageName, image);
    }
    void firmwareSessionOperation(const ItemId& name, const std::wstring& session, bool flag,
                                  const std::wstring& argument) override {
        target().firmwareSessionOperation(name, session, flag, argument);
    }
    void endFirmwareSession(const ItemId& name, const std::wstring& session) override {
        target().endFirmwareSession(name, session);
    }
    void queryFirmwareManager(const ItemId& name, std::uint32_t& state, std::int32_t& progress,
                              std::wstring& text) override {
        target().queryFirmwareManager(name, state, progress, text);
    }
    void deleteItem(const ItemId& name, std::int32_t mode, bool& flag, std::wstring& text) override {
        target().deleteItem(name, mode, flag, text);
    }
    void getItemExportTags(const ItemId& name, TagSet& tags) override {
        target().getItemExportTags(name, tags);
    }

private:
    /// Asked once for each operation.
    virtual Target& target() noexcept = 0;
};

}  // namespace expkit
