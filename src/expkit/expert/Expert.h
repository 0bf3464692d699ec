// What an expert does for the framework, in plain C++. Every operation may be called from any thread, and
// reports failure by an exception. A `text` may be left empty.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "expkit/Types.h"
#include "expkit/expert/ExpertInfo.h"
#include "expkit/framework/BinaryImageHandle.h"
#include "expkit/propbag/PropertyBagHandle.h"
#include "expkit/task/NotificationHandler.h"

namespace expkit {

class Expert : public virtual ExpertInfo {
public:
    /// `frameworkHandler` calls the framework on the caller's thread, and outlives the expert.
    explicit Expert(NotificationHandler& frameworkHandler) noexcept : frameworkHandler_(frameworkHandler) {}
    Expert(const Expert&) = delete;
    Expert& operator=(const Expert&) = delete;
    virtual ~Expert() = default;

    /// Appends to `names`, as the next does to `bags`. What they hold counts as given to the framework, so
    /// the caller makes ready beforehand whatever could fail afterwards.
    virtual void getItemNames(std::vector<ItemId>& names) = 0;
    virtual void getAllItemProperties(std::vector<BagPtr>& bags) = 0;
    /// Hands each item's bag to `take`, which answers whether the framework took it. Only what it took counts
    /// as given. Answers whether there were any items.
    virtual bool handOverAllItemProperties(const std::function<bool(const BagPtr&)>& take) {
        std::vector<BagPtr> bags;
        getAllItemProperties(bags);
        for (const BagPtr& bag : bags) take(bag);
        return !bags.empty();
    }
    virtual BagPtr getItemProperties(const ItemId& name) = 0;
    /// All the item's properties, with those among `tags` read again. When that is left to a worker, it
    /// throws RefreshPendingException.
    virtual BagPtr getItemPropertiesForTags(const ItemId& name, const TagVector& tags, bool asynchronous) = 0;
    virtual void setLanguage(std::uint32_t languageId) = 0;

    /// `otherItem` receives the item that had to give the name up, if any.
    virtual void renameItem(const ItemId& name, const std::wstring& newName, std::uint32_t flags,
                            ItemId& otherItem) = 0;
    virtual void validateItemProperties(const ItemId& name, const PropertyBagHandle& bag, TagSet& handled,
                                        std::wstring& text) = 0;
    virtual void applyItemProperties(const ItemId& name, const PropertyBagHandle& bag, bool& applyFlag,
                                     std::wstring& text) = 0;
    virtual void getItemDynamicTags(const ItemId& name, TagSet& tags) = 0;

    virtual void selfTestItem(const ItemId& name, std::int32_t mode, bool& result, std::wstring& text) = 0;
    virtual void resetItem(const ItemId& name, std::int32_t mode, std::wstring& text) = 0;
    virtual void selfCalibrateItem(const ItemId& name, std::wstring& text) = 0;

    /// Answers the handle by which the next three name the session.
    virtual std::wstring beginFirmwareSession(const ItemId& name, bool flag, std::uint32_t value) = 0;
    virtual void writeFirmwareImage(const ItemId& name, const std::wstring& session, bool flag,
                                    const std::wstring& imageName, const BinaryImageHandle& image) = 0;
    virtual void firmwareSessionOperation(const ItemId& name, const std::wstring& session, bool flag,
                                          const std::wstring& argument) = 0;
    virtual void endFirmwareSession(const ItemId& name, const std::wstring& session) = 0;
    virtual void queryFirmwareManager(const ItemId& name, std::uint32_t& state, std::int32_t& progress,
                                      std::wstring& text) = 0;

    virtual void validateCreateItem(const PropertyBagHandle& bag, TagSet& handled, std::wstring& text) = 0;
    /// Answers the new item's properties, and never a null bag: a framework reads the bag that a success
    /// promises.
    virtual BagPtr createItem(const PropertyBagHandle& bag, std::wstring& text) = 0;
    virtual void deleteItem(const ItemId& name, std::int32_t mode, bool& flag, std::wstring& text) = 0;

    virtual void getItemExportTags(const ItemId& name, TagSet& tags) = 0;
    virtual void importItem(PropertyBagHandle bag, std::wstring& text, std::vector<ItemId>& names,
                            std::uint32_t& result) = 0;

    /// Called only while an exception is being handled. Answers its HRESULT and words it in `description`,
    /// which may be null. An exception that the expert does not know is rethrown.
    virtual HRESULT translateException(std::wstring* /*description*/) { throw; }

    /// For a framework that asked for items while none were served: tells it of those that it has not heard
    /// of. Answers whether it has heard of them all, or is to be asked again.
    virtual bool announceServedItems() {
        std::vector<ItemId> names;
        getItemNames(names);
        return names.empty() || frameworkHandler_.tryNotifyItems(NotificationKind::kAdded, names);
    }

protected:
    NotificationHandler& frameworkHandler() const noexcept { return frameworkHandler_; }

private:
    NotificationHandler& frameworkHandler_;
};

using ExpertFactory = std::unique_ptr<Expert> (*)(NotificationHandler& frameworkHandler);

template <class E>
std::unique_ptr<Expert> makeExpert(NotificationHandler& frameworkHandler) {
    return std::make_unique<E>(frameworkHandler);
}

}  // namespace expkit
