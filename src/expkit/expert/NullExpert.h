// The expert that answers while the real one cannot be built: it knows who it is, and has no items.
#pragma once

#include "expkit/com/HResultException.h"
#include "expkit/expert/Expert.h"

namespace expkit {

/// I is the identity. Each operation throws for itself, so that the raise site tells which one refused.
template <class I>
class NullExpert final : public Expert, public I {
public:
    using Expert::Expert;

    void getItemNames(std::vector<ItemId>&) override {}
    void getAllItemProperties(std::vector<BagPtr>&) override {}
    void setLanguage(std::uint32_t) override {}

    BagPtr getItemProperties(const ItemId&) override { throw ItemNotExistException(); }
    BagPtr getItemPropertiesForTags(const ItemId&, const TagVector&, bool) override {
        throw ItemNotExistException();
    }
    void renameItem(const ItemId&, const std::wstring&, std::uint32_t, ItemId&) override {
        throw ItemNotExistException();
    }
    void validateItemProperties(const ItemId&, const PropertyBagHandle&, TagSet&, std::wstring&) override {
        throw ItemNotExistException();
    }
    void applyItemProperties(const ItemId&, const PropertyBagHandle&, bool&, std::wstring&) override {
        throw ItemNotExistException();
    }
    void getItemDynamicTags(const ItemId&, TagSet&) override { throw ItemNotExistException(); }
    void selfTestItem(const ItemId&, std::int32_t, bool&, std::wstring&) override {
        throw ItemNotExistException();
    }
    void resetItem(const ItemId&, std::int32_t, std::wstring&) override { throw ItemNotExistException(); }
    void selfCalibrateItem(const ItemId&, std::wstring&) override { throw ItemNotExistException(); }
    std::wstring beginFirmwareSession(const ItemId&, bool, std::uint32_t) override {
        throw ItemNotExistException();
    }
    void writeFirmwareImage(const ItemId&, const std::wstring&, bool, const std::wstring&,
                            const BinaryImageHandle&) override {
        throw ItemNotExistException();
    }
    void firmwareSessionOperation(const ItemId&, const std::wstring&, bool, const std::wstring&) override {
        throw ItemNotExistException();
    }
    void endFirmwareSession(const ItemId&, const std::wstring&) override { throw ItemNotExistException(); }
    void queryFirmwareManager(const ItemId&, std::uint32_t&, std::int32_t&, std::wstring&) override {
        throw ItemNotExistException();
    }
    void getItemExportTags(const ItemId&, TagSet&) override { throw ItemNotExistException(); }

    void validateCreateItem(const PropertyBagHandle&, TagSet&, std::wstring&) override {
        throw NotImplException();
    }
    BagPtr createItem(const PropertyBagHandle&, std::wstring&) override { throw NotImplException(); }
    void deleteItem(const ItemId&, std::int32_t, bool&, std::wstring&) override { throw NotImplException(); }
    void importItem(PropertyBagHandle, std::wstring&, std::vector<ItemId>&, std::uint32_t&) override {
        throw NotImplException();
    }
};

}  // namespace expkit
