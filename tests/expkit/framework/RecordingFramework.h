// A framework object that writes each call down as "slot argument...", and fills in every output, also when
// it is told to fail.
#pragma once

#include <windows.h>

#include <concepts>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "expkit/com/CQZComObject.h"
#include "expkit/com/Enumerators.h"
#include "expkit/propbag/PropertyBagHandle.h"
#include "qzcfghub/IqvSysFramework.h"

namespace expkit {

/// The bags of these tests are told apart by a name.
inline constexpr Tag<std::wstring> kBagName{1};

inline PropertyBagHandle bagNamed(const std::wstring& name) {
    auto bag = PropertyBagHandle::create();
    bag.set(kBagName, name);
    return bag;
}

/// Yields the bag "x", something that is not a bag, and the bag "y".
class MixedObjects : public IqvSysEnumObject, public CQZComObjectRootEx<> {
public:
    using Interfaces = InterfaceMap<IqvSysEnumObject>;

    explicit MixedObjects(HRESULT ending) : ending_(ending) {}

    HRESULT STDMETHODCALLTYPE Next(ULONG, IUnknown** object, ULONG*) override {
        if (next_ == objects_.size()) return ending_;
        *object = objects_[next_++].detach();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IqvSysEnumObject**) override { return E_NOTIMPL; }

private:
    std::vector<ComPtr<IUnknown>> objects_{bagNamed(L"x").bag(), CqvSysEnumPropertyTagsSTL::create({}),
                                           bagNamed(L"y").bag()};
    std::size_t next_ = 0;
    HRESULT ending_;
};

/// Keeps only the names of the bags that are added.
class NameCollection : public IqvSysPropertyBagCollection, public CQZComObjectRootEx<> {
public:
    using Interfaces = InterfaceMap<IqvSysPropertyBagCollection, IqvSysPropertyBagList>;

    explicit NameCollection(HRESULT adding) : adding_(adding) {}

    HRESULT STDMETHODCALLTYPE GetCount(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAt(ULONG, IqvSysPropertyBag**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Add(IqvSysPropertyBag* bag) override {
        names += PropertyBagHandle::from(bag).get(kBagName);
        return adding_;
    }

    std::wstring names;

private:
    HRESULT adding_;
};

class RecordingFramework : public IqvSysFrameworkExtensionB,
                           public IqvSysFrameworkExtensionC,
                           public CQZComObjectRootEx<> {
    using Text = const wchar_t*;
    using Bag = IqvSysPropertyBag*;
    using Objects = IqvSysEnumObject**;

public:
    struct Interfaces {
        static void* find(RecordingFramework* self, const IID& iid) noexcept {
            using Extensions =
                InterfaceMap<IqvSysFrameworkExtensionA, IqvSysFrameworkExtensionB, IqvSysFrameworkExtensionC>;
            return self->extended ? Extensions::find(self, iid) : nullptr;
        }
    };

    HRESULT result = S_OK;
    HRESULT listEnding = S_FALSE;  ///< What a list of objects answers after its last.
    bool extended = true;
    bool fillsOutputs = true;
    std::wstring calls;
    ComPtr<IqvSysNotificationHandler> handler;
    void* context = nullptr;

    HRESULT GetPropertyBags(Text a, Objects b) override { return record(3, a, b); }
    HRESULT GetPropertyBagsFor(Text a, ULONG b, Bag c, Objects d) override { return record(4, a, b, c, d); }
    HRESULT GetStrings(Text a, IqvSysEnumStringList** b) override { return record(5, a, b); }
    HRESULT GetItemPropertyBag(Text a, IUnknown** b) override { return record(6, a, b); }
    HRESULT GetObjects(Text a, Objects b) override { return record(7, a, b); }
    HRESULT RegisterNotificationHandler(Text a, IqvSysNotificationHandler* b, void* c) override {
        handler = ComPtr(b);
        context = c;
        return record(8, a);
    }
    HRESULT RequestItemTags(Bag a, ULONG count, const ULONG* tags, BOOL b) override {
        return record(9, a, count, tags[0], tags[count - 1], b);
    }
    HRESULT CreatePropertyBag(IUnknown** a) override { return record(10, a); }
    HRESULT SetItemU32(Text a, ULONG b) override { return record(11, a, b); }
    HRESULT Method12() override { return record(12); }
    HRESULT Method13(Text a, Text b, ULONG c, ULONG* d, BSTR* e, BSTR* f) override {
        if (fillsOutputs) *f = SysAllocString(L"more");
        return record(13, a, b, c, d, e);
    }
    HRESULT ApplyPropertyBag(Bag a, BOOL b, ULONG* c, BSTR* d) override { return record(14, a, b, c, d); }
    HRESULT Method15(Text a, Text b, Text c) override { return record(15, a, b, c); }
    HRESULT Method16(Bag a, ULONG b, BSTR* c) override { return record(16, a, b, c); }
    HRESULT Method17(Text a, BOOL b) override { return record(17, a, b); }
    HRESULT Method22(Text a, BOOL b, ULONG c, BSTR* d) override { return record(22, a, b, c, d); }
    HRESULT Method23(Text a, Text b, BOOL c, Text d, Bag e) override { return record(23, a, b, c, d, e); }
    HRESULT Method24(Text a, Text b, BOOL c, Text d) override { return record(24, a, b, c, d); }
    HRESULT Method25(Text a, Text b) override { return record(25, a, b); }
    HRESULT Method26(Text a, std::uintptr_t b, ULONG* c, BSTR* d) override { return record(26, a, b, c, d); }
    HRESULT Method27(BOOL a) override { return record(27, a); }
    HRESULT Method28(Bag a, BOOL b, BOOL c, ULONG* d, BSTR* e) override { return record(28, a, b, c, d, e); }
    HRESULT Method33(Text a, Bag b, BOOL c, BSTR* d, IUnknown** e) override {
        return record(33, a, b, c, d, e);
    }
    HRESULT Method34(Text a, ULONG b, ULONG* c, BSTR* d) override { return record(34, a, b, c, d); }
    HRESULT Method35(Text a, Objects b) override { return record(35, a, b); }
    HRESULT ImportItems(Text a, IqvSysPropertyBagList* b, IqvSysPropertyBagList* c, ULONG d, ULONG count,
                        const qvSysImportEntry* entries, BOOL e, ULONG* inOut, Objects f) override {
        const ULONG preset = std::exchange(*inOut, *inOut ? 0 : 2);
        return record(36, a, b, c, d, count, entries ? &entries[count - 1] : nullptr, e, preset, f);
    }
    HRESULT Method4(Text a, ULONG b, BSTR* c) override { return record(4, a, b, c); }

    HRESULT Reserved3() override { return E_NOTIMPL; }
    HRESULT Reserved18() override { return E_NOTIMPL; }
    HRESULT Reserved19() override { return E_NOTIMPL; }
    HRESULT Reserved20() override { return E_NOTIMPL; }
    HRESULT Reserved21() override { return E_NOTIMPL; }
    HRESULT Reserved29() override { return E_NOTIMPL; }
    HRESULT Reserved30() override { return E_NOTIMPL; }
    HRESULT Reserved31() override { return E_NOTIMPL; }
    HRESULT Reserved32() override { return E_NOTIMPL; }

private:
    HRESULT record(int slot, auto... arguments) {
        take(slot_ = slot);
        (take(arguments), ...);
        return result;
    }

    void take(const std::wstring& word) { calls += (calls.empty() ? L"" : L" ") + word; }
    void take(std::integral auto number) { take(std::to_wstring(number)); }
    void take(Bag bag) { take(PropertyBagHandle::from(bag).get(kBagName)); }
    void take(IqvSysPropertyBagList* list) {
        take(list ? static_cast<NameCollection*>(list)->names : L"null");
    }
    void take(const qvSysImportEntry* entry) {
        take(entry ? entry->name + (L':' + std::to_wstring(entry->action)) : L"null");
    }

    void take(ULONG* number) {
        if (fillsOutputs) *number = 0x100;
    }
    void take(BSTR* text) {
        if (fillsOutputs) *text = SysAllocString(L"said");
    }
    void take(IUnknown** bag) {
        if (fillsOutputs) *bag = ComPtr(bagNamed(L"from" + std::to_wstring(slot_)).bag()).detach();
    }
    void take(Objects objects) {
        if (fillsOutputs) *objects = makeComObject<MixedObjects>(listEnding).detach();
    }
    void take(IqvSysEnumStringList** texts) {
        if (fillsOutputs) *texts = CqvSysEnumItemNamesSTL::create({L"t", L"s"}).detach();
    }

    int slot_ = 0;
};

}  // namespace expkit
