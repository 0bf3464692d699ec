#include "morwen/QuentaSysExpert.h"

#include <iterator>
#include <new>
#include <utility>

#include "expkit/com/HResultException.h"
#include "morwen/StatusToHResult.h"
#include "morwen/driver/QuentaException.h"
#include "morwen/driver/RefusalException.h"
#include "morwen/driver/Tags.h"
#include "morwen/driver/nDeviceQueries.h"
#include "morwen/driver/tStatusHolder.h"
#include "qzerr/Exception.h"

namespace nQZMorwen100 {
namespace {

/// Also true when the storage cannot say.
bool mayBeServed(iStorageSession* session, const ItemId& id) noexcept {
    try {
        return nDeviceQueries::getStanding(openReader(session), fromItemId(id)) !=
               nDeviceQueries::tStanding::kNotServed;
    } catch (...) {
        return true;
    }
}

/// What a framework needs to know a new item by. Only a lack of memory keeps it from being made.
expkit::BagPtr describe(const tNewItem& item) {
    PropertyBagHandle bag = PropertyBagHandle::create();
    bag.set(nTag::kObjectGuid, toGuid(item.object));
    bag.set(nTag::kItemId, toItemId(item.object));
    bag.set(nTag::kName, item.name);
    bag.set(nTag::kProductClass, toGuid(item.productClass));
    return bag.bag();
}

}  // namespace

QuentaSysExpert::QuentaSysExpert(expkit::NotificationHandler& frameworkHandler)
    : ForwardingExpert(frameworkHandler),
      queue_("talmoc::Worker"),
      notifier_(frameworkHandler, queue_),
      ownChanges_(notifier_),
      storage_(session_.get(), &ownChanges_, &strings_),
      knownItems_(storage_, frameworkHandler),
      cache_(knownItems_),
      cacheRetry_(cache_, queue_),
      cacheExpert_(cache_, ownChanges_, queue_),
      reporter_(queue_, cache_, knownItems_, frameworkHandler) {
    knownItems_.announceThrough(reporter_);
    ownChanges_.reportThrough(reporter_);
    cacheExpert_.reportLookupsTo(knownItems_);
    cache_.whenRetryPending([this] { cacheRetry_.arm(); });
    try {
        observer_ = createStorageNotifier(reporter_);
    } catch (...) {
        // The subscriptions that did succeed may have set a worker going.
        cacheRetry_.stop();
        queue_.shutdown();
        throw;
    }
    reporter_.start();
}

QuentaSysExpert::~QuentaSysExpert() {
    // Its thread posts to the queue, and the queue's updates would set it going again.
    cacheRetry_.stop();
    queue_.shutdown();
}

bool QuentaSysExpert::takeMissed() noexcept {
    const bool replacedMissed = knownItems_.takeMissed();
    return notifier_.takeMissed() || replacedMissed;
}

expkit::ItemCacheExpert& QuentaSysExpert::target() noexcept {
    reporter_.catchUp(takeMissed());
    return cacheExpert_;
}

void QuentaSysExpert::getItemNames(std::vector<ItemId>& names) {
    tKnownItems::tListing listing(knownItems_);
    reporter_.catchUp(takeMissed());
    cache_.update();
    std::vector<ItemId> listed;
    cache_.getItemIds(listed);
    // Made ready first, for the items count as handed over once they are delivered.
    names.reserve(names.size() + listed.size());
    listing.leaveOutGone(listed);
    listing.deliver(listed);
    std::erase_if(listed, [](const ItemId& id) { return id.empty(); });
    names.insert(names.end(), std::make_move_iterator(listed.begin()), std::make_move_iterator(listed.end()));
}

void QuentaSysExpert::getAllItemProperties(std::vector<expkit::BagPtr>& bags) {
    handOverAllItemProperties([&](const expkit::BagPtr& bag) {
        bags.push_back(bag);
        return true;
    });
}

bool QuentaSysExpert::handOverAllItemProperties(const std::function<bool(const expkit::BagPtr&)>& take) {
    tKnownItems::tListing listing(knownItems_);
    std::vector<expkit::BagPtr> found;
    std::vector<expkit::SharedPtr<expkit::Item>> items;
    target().getAllItemProperties(found, &items);
    // The names are read only when the framework is to be given something new, for each costs memory.
    std::vector<ItemId> names;
    const auto readNames = [&] {
        if (!names.empty()) return;
        names.reserve(items.size());
        for (const expkit::SharedPtr<expkit::Item>& item : items) names.push_back(item->getName());
    };
    if (listing.needsNames()) {
        readNames();
        listing.leaveOutGone(names);
    }
    std::vector<std::size_t> refused;
    refused.reserve(found.size());
    for (std::size_t at = 0; at < found.size(); ++at) {
        if (!names.empty() && names[at].empty()) continue;
        if (!take(found[at])) refused.push_back(at);
    }
    if (refused.empty() && listing.deliverWhole()) return !found.empty();
    try {
        readNames();
        std::vector<ItemId> unheld;
        unheld.reserve(refused.size());
        for (const std::size_t at : refused) unheld.push_back(std::exchange(names[at], {}));
        listing.deliver(names);
        listing.refused(unheld);
    } catch (const std::bad_alloc&) {
        listing.lose();
    }
    return !found.empty();
}

void QuentaSysExpert::setLanguage(std::uint32_t languageId) {
    // The strings go first, so that whatever the items word from now on is in the new language.
    strings_.setLanguage(languageId);
    target().setLanguage(languageId);
}

void QuentaSysExpert::validateCreateItem(const PropertyBagHandle& bag, TagSet& handled, std::wstring& text) {
    storage_.validateNewItem(bag, handled, text);
}

expkit::BagPtr QuentaSysExpert::createItem(const PropertyBagHandle& bag, std::wstring& text) {
    tKnownItems::tListing listing(knownItems_);
    const tNewItem created = storage_.createNewItem(bag, text);
    // The object is stored, so a failure now would have the framework make a second one. The item comes in by
    // itself once it can be built. Until then the framework knows it by what the creation has learnt. Either
    // bag hands the item over.
    ItemId name;
    expkit::BagPtr properties;
    bool newlyHeld = false;
    try {
        name = toItemId(created.object);
        newlyHeld = listing.expect(name);
        cache_.itemAdded(name);
        properties = target().getItemProperties(name);
    } catch (...) {
    }
    const bool built = static_cast<bool>(properties);
    if (!built) {
        try {
            properties = describe(created);
        } catch (...) {
            // The framework is given nothing, and hears of the item as added instead.
            if (newlyHeld) listing.withdraw(name);
            throw;
        }
    }
    if (name.empty()) {
        listing.lose();
    } else {
        listing.handOver(name, built);
    }
    return properties;
}

void QuentaSysExpert::deleteItem(const ItemId& name, std::int32_t mode, bool& flag, std::wstring& text) {
    target().deleteItem(name, mode, flag, text);
    // The object may be back, and reported as such, before that eviction is recorded. So the cache is asked
    // to look again, unless the object is gone: the cache would go on trying to build it.
    if (mayBeServed(session_.get(), name)) cache_.itemAdded(name);
}

void QuentaSysExpert::importItem(PropertyBagHandle /*bag*/, std::wstring& /*text*/,
                                 std::vector<ItemId>& /*names*/, std::uint32_t& /*result*/) {
    throw expkit::NotImplException();
}

bool QuentaSysExpert::announceServedItems() {
    reporter_.catchUp(takeMissed());
    return reporter_.announceServed();
}

HRESULT QuentaSysExpert::translateException(std::wstring* description) {
    try {
        throw;
    } catch (const nStatus::QuentaException& exception) {
        return translateStatus(exception.getStatus(), description);
    } catch (const qzerr::Exception& exception) {
        tStatus2 status;
        nQZVOSK000::mergeIntoStatus2(exception.status(), status);
        return translateStatus(status, description);
    } catch (const RefusalException& refusal) {
        if (description) *description = refusal.text();
        return refusal.getHResult();
    }
}

HRESULT QuentaSysExpert::translateStatus(const tStatus2& status, std::wstring* description) const {
    if (description) *description = strings_.statusToText(status);
    return statusToHResult(status.code, E_FAIL);
}

}  // namespace nQZMorwen100
