#include "standin/qvs/Subscriber.h"

#include <algorithm>
#include <bit>
#include <new>

#include "qzqtafu/tCapabilitiesAccessor.h"
#include "standin/com/EntryPoint.h"
#include "standin/com/Object.h"
#include "standin/qzzelku/TestWork.h"

namespace standin {
namespace {

/// What an object and a class have in common.
template <class Interface>
class Identified : public com::Object<Interface> {
public:
    explicit Identified(const tSSGUID& id) : id_(std::bit_cast<GUID>(id)) {}

    HRESULT STDMETHODCALLTYPE GetID(GUID* id) override {
        return com::entryPoint("GetID", [&] {
            if (!id) return E_POINTER;
            *id = id_;
            return S_OK;
        });
    }

private:
    const GUID id_;
};

class StoredObject final : public Identified<IqvsObject> {
public:
    StoredObject(const tSSGUID& id, const tSSGUID& productClass) : Identified(id), class_(productClass) {}

    HRESULT STDMETHODCALLTYPE GetClass(IqvsClass** objectClass) override {
        return com::entryPoint("GetClass", [&] {
            if (!objectClass) return E_POINTER;
            *objectClass = com::make<Identified<IqvsClass>>(class_).detach();
            return S_OK;
        });
    }

private:
    const tSSGUID class_;
};

}  // namespace

Subscriber::Subscriber(IqvsStorageObserver& observer, const GUID& type)
    : observer_(&observer), types_{std::bit_cast<tSSGUID>(type)} {
    if (!subscribeToChanges(*this)) throw std::bad_alloc();
}

Subscriber::~Subscriber() {
    unsubscribeFromChanges(*this);
}

std::size_t Subscriber::subscriptionCount() const {
    const std::scoped_lock lock(mutex_);
    return types_.size();
}

void Subscriber::add(const GUID& type) {
    const std::scoped_lock lock(mutex_);
    types_.push_back(std::bit_cast<tSSGUID>(type));
}

void Subscriber::dropNewest(std::size_t count) {
    const std::scoped_lock lock(mutex_);
    types_.resize(types_.size() - count);
}

void Subscriber::onBatchBegin() noexcept {
    observer_->OnBatchBegin();
}

void Subscriber::onAdded(const tSSGUID& object, const tSSGUID& productClass) noexcept {
    report(&IqvsStorageObserver::OnObjectAdded, object, productClass);
}

void Subscriber::onModified(const tSSGUID& object, const tSSGUID& productClass) noexcept {
    report(&IqvsStorageObserver::OnObjectModified, object, productClass);
}

void Subscriber::onRemoved(const tSSGUID& object, const tSSGUID& productClass) noexcept {
    const auto id = std::bit_cast<GUID>(object);
    if (covers(productClass)) observer_->OnObjectRemoved(nullptr, &id);
}

void Subscriber::onBatchEnd() noexcept {
    observer_->OnBatchEnd();
}

void Subscriber::report(ObjectEvent event, const tSSGUID& object, const tSSGUID& productClass) noexcept {
    if (!covers(productClass)) return;
    const com::Ptr<IqvsObject> stored(new (std::nothrow) StoredObject(object, productClass));
    if (stored) (*observer_.*event)(nullptr, stored.get());
}

bool Subscriber::covers(const tSSGUID& productClass) const noexcept {
    const TestWork ownWork;
    const std::scoped_lock lock(mutex_);
    return std::ranges::any_of(types_, [&](const tSSGUID& type) {
        nQZTRQ100::tStatus2 status;
        return nQZKVQ100::tCapabilitiesAccessor::isType(nQZKVQ100::tURL(), productClass, type, status);
    });
}

}  // namespace standin
