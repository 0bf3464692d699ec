// A framework object that writes each call down as "slot argument...", and fills in every output, also when
// it is told to fail. Its slots are written out here rather than taken from the framework's header, so that
// the slot that the handle calls is the one that the framework defines.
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
#include "tests/expkit/Slots.h"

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

/// Keeps only the names of the bags that are added. It is reached by slot, as the framework's collection is.
class NameCollection : public test::SlotObject<NameCollection> {
public:
    explicit NameCollection(HRESULT adding) : adding_(adding) {}

    /// As `qzsysCreatePropertyBagCollection` hands it out.
    IqvSysPropertyBagCollection* collection() noexcept {
        return reinterpret_cast<IqvSysPropertyBagCollection*>(&list_);
    }

    /// The collection that an import received as a list.
    static const NameCollection* of(IqvSysPropertyBagList* list) noexcept {
        return reinterpret_cast<Position*>(list)->self;
    }

    void* identity() noexcept { return &list_; }
    void* find(const IID& wanted) noexcept {
        return wanted == test::iid(L"{218D5EFC-9E03-417E-9207-D1E9DB0CD87C}") ? &list_ : nullptr;
    }

    std::wstring names;

private:
    HRESULT add(IqvSysPropertyBag* bag) {
        names += PropertyBagHandle::from(bag).get(kBagName);
        return adding_;
    }

    static inline const Table table_ =
        Table(6, typeid(IqvSysPropertyBagCollection)).put<5, &NameCollection::add>();

    Position list_{table_.slots(), this};
    HRESULT adding_;
};

/// The framework, reached by slot: every slot that the framework handle may call writes its own number.
class RecordingFramework : public test::SlotObject<RecordingFramework> {
    using Text = const wchar_t*;
    using Bag = IqvSysPropertyBag*;
    using Objects = IqvSysEnumObject**;
    using Texts = IqvSysEnumStringList**;

public:
    HRESULT result = S_OK;
    HRESULT listEnding = S_FALSE;  ///< What a list of objects answers after its last.
    bool extended = true;
    bool fillsOutputs = true;
    std::wstring calls;
    ComPtr<IqvSysNotificationHandler> handler;
    void* context = nullptr;

    /// As `qzsysInstantiateFramework2` hands it out, with a reference for the caller.
    IqvSysFramework* share() noexcept {
        test::callSlot<ULONG>(&main_, 1);
        return reinterpret_cast<IqvSysFramework*>(&main_);
    }

    void* identity() noexcept { return &main_; }
    void* find(const IID& wanted) noexcept {
        if (!extended) return nullptr;
        if (wanted == test::iid(L"{1AA54089-6E10-4A5B-870D-B28424FC374B}")) return &main_;
        if (wanted == test::iid(L"{265BBDB2-F3AB-431E-BEDB-FEA16E7AFB25}")) return &main_;
        if (wanted == test::iid(L"{121CA7DA-7A6B-48A5-B7DC-D4ACBC6ACAC6}")) return &extensionC_;
        return nullptr;
    }

    HRESULT called(std::size_t slot, auto... arguments) {
        return record(static_cast<int>(slot), arguments...);
    }

private:
    HRESULT registerNotificationHandler(Text a, IqvSysNotificationHandler* b, void* c) {
        handler = ComPtr(b);
        context = c;
        return record(8, a);
    }
    HRESULT requestItemTags(Bag a, ULONG count, const ULONG* tags, BOOL b) {
        return record(9, a, count, tags[0], tags[count - 1], b);
    }
    HRESULT call13(Text a, Text b, ULONG c, ULONG* d, BSTR* e, BSTR* f) {
        if (fillsOutputs) *f = SysAllocString(L"more");
        return record(13, a, b, c, d, e);
    }
    HRESULT importItems(Text a, IqvSysPropertyBagList* b, IqvSysPropertyBagList* c, ULONG d, ULONG count,
                        const qvSysImportEntry* entries, BOOL e, ULONG* inOut, Objects f) {
        const ULONG preset = std::exchange(*inOut, *inOut ? 0 : 2);
        return record(36, a, b, c, d, count, entries ? &entries[count - 1] : nullptr, e, preset, f);
    }

    // The framework interface and its extensions A and B share one table; C has its own.
    static inline const Table mainTable_ = Table(37, typeid(IqvSysFrameworkExtensionB))
                                               .pass<3, Text, Objects>()
                                               .pass<4, Text, ULONG, Bag, Objects>()
                                               .pass<5, Text, Texts>()
                                               .pass<6, Text, IUnknown**>()
                                               .pass<7, Text, Objects>()
                                               .put<8, &RecordingFramework::registerNotificationHandler>()
                                               .put<9, &RecordingFramework::requestItemTags>()
                                               .pass<10, IUnknown**>()
                                               .pass<11, Text, ULONG>()
                                               .pass<12>()
                                               .put<13, &RecordingFramework::call13>()
                                               .pass<14, Bag, BOOL, ULONG*, BSTR*>()
                                               .pass<15, Text, Text, Text>()
                                               .pass<16, Bag, ULONG, BSTR*>()
                                               .pass<17, Text, BOOL>()
                                               .pass<22, Text, BOOL, ULONG, BSTR*>()
                                               .pass<23, Text, Text, BOOL, Text, Bag>()
                                               .pass<24, Text, Text, BOOL, Text>()
                                               .pass<25, Text, Text>()
                                               .pass<26, Text, std::uintptr_t, ULONG*, BSTR*>()
                                               .pass<27, BOOL>()
                                               .pass<28, Bag, BOOL, BOOL, ULONG*, BSTR*>()
                                               .pass<33, Text, Bag, BOOL, BSTR*, IUnknown**>()
                                               .pass<34, Text, ULONG, ULONG*, BSTR*>()
                                               .pass<35, Text, Objects>()
                                               .put<36, &RecordingFramework::importItems>();
    static inline const Table extensionCTable_ =
        Table(5, typeid(IqvSysFrameworkExtensionC)).pass<4, Text, ULONG, BSTR*>();

    Position main_{mainTable_.slots(), this};
    Position extensionC_{extensionCTable_.slots(), this};

private:
    HRESULT record(int slot, auto... arguments) {
        take(slot_ = slot);
        (take(arguments), ...);
        return result;
    }

    void take(const std::wstring& word) { calls += (calls.empty() ? L"" : L" ") + word; }
    void take(std::integral auto number) { take(std::to_wstring(number)); }
    void take(Bag bag) { take(PropertyBagHandle::from(bag).get(kBagName)); }
    void take(IqvSysPropertyBagList* list) { take(list ? NameCollection::of(list)->names : L"null"); }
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
    void take(Texts texts) {
        if (fillsOutputs) *texts = CqvSysEnumItemNamesSTL::create({L"t", L"s"}).detach();
    }

    int slot_ = 0;
};

}  // namespace expkit
