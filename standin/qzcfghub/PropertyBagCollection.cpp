// The collection that the framework has an expert fill with bags. It is for one thread at a time.
#include <vector>

#include "qzcfghub/IqvSysPropertyBagCollection.h"
#include "standin/com/EntryPoint.h"
#include "standin/com/Object.h"

namespace standin {
namespace {

class PropertyBagCollection final : public com::Object<IqvSysPropertyBagCollection> {
public:
    HRESULT STDMETHODCALLTYPE GetCount(ULONG* count) override {
        return com::entryPoint("GetCount", [&] {
            if (!count) return E_POINTER;
            *count = static_cast<ULONG>(bags_.size());
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE GetAt(ULONG index, IqvSysPropertyBag** bag) override {
        return com::entryPoint("GetAt", [&] {
            if (!bag) return E_POINTER;
            if (index >= bags_.size()) return E_INVALIDARG;
            *bag = com::Ptr(bags_[index]).detach();
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE Add(IqvSysPropertyBag* bag) override {
        return com::entryPoint("Add", [&] {
            if (!bag) return E_POINTER;
            bags_.emplace_back(bag);
            return S_OK;
        });
    }

private:
    bool extends(REFIID iid) const noexcept override { return iid == IqvSysPropertyBagList::kIid; }

    std::vector<com::Ptr<IqvSysPropertyBag>> bags_;
};

}  // namespace
}  // namespace standin

HRESULT qzsysCreatePropertyBagCollection(IqvSysPropertyBagCollection** collection) {
    return standin::com::entryPoint("qzsysCreatePropertyBagCollection", [&] {
        if (!collection) return E_POINTER;
        *collection = standin::com::make<standin::PropertyBagCollection>().detach();
        return S_OK;
    });
}
