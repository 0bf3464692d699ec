#include "tests/system/hostile/Assailant.h"

#include <algorithm>
#include <bit>
#include <list>
#include <memory>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "qzcfghub/Results.h"
#include "standin/qzcfghub/BagAccess.h"
#include "tools/host/BinaryImage.h"
#include "tools/host/Sink.h"
#include "tools/host/TagNames.h"

namespace host {
namespace {

namespace com = standin::com;

constexpr std::size_t kPoolSize = 6;

/// Longer than any list that an enumerator here can have.
constexpr std::size_t kRoom = 8192;

/// The module speaks in COM's common codes and the framework's own, and never in a driver status.
bool isKnownResult(HRESULT result) {
    if (result == QVSYS_S_DEFAULT_MODE) return true;
    if (result >= QVSYS_E_TYPE_MISMATCH && result <= QVSYS_E_ITEM_PRESENT_NO_DELETE) return true;
    const auto common = {S_OK,   S_FALSE,      E_NOTIMPL,     E_NOINTERFACE, E_POINTER,
                         E_FAIL, E_UNEXPECTED, E_OUTOFMEMORY, E_INVALIDARG};
    return std::ranges::count(common, result) != 0;
}

template <class T>
void keep(std::vector<com::Ptr<T>>& pool, com::Ptr<T> object, Dice& dice) {
    if (!object) return;
    (pool.size() < kPoolSize ? pool.emplace_back() : pool[dice.below(kPoolSize)]) = std::move(object);
}

}  // namespace

struct Assailant::Frame {
    std::list<std::wstring> texts;
    bool lacksRequired = false;

    com::Bstr text;
    Ptr<IqvSysPropertyBag> bag;
    Ptr<IqvSysEnumPropertyTag> tags;
    Ptr<IqvSysEnumStringList> names;
    GUID guid{};
    ULONG number = 0;
    LONG signedNumber = 0;
    BOOL flag = FALSE;
};

Assailant::Assailant(const Expert& expert, const std::vector<Bag>& items, Dice& dice, Tally& tally)
    : dice_(dice), tally_(tally), requests_(dice) {
    for (const Bag& item : items) {
        requests_.learn(item);
        keep(bags_, Ptr<IqvSysPropertyBag4>(item.raw()), dice_);
        if (item.find<bool>(tag("SupportsFirmwareUpdate")) == true)
            firmwareItems_.push_back(item.get<std::wstring>(tag("ItemId")));
    }
    com::check(bags_.front()->GetPropertyTags(tagLists_.emplace_back().put()), "GetPropertyTags");
    com::check(expert.interfaces().main->EnumItemNames(nameLists_.emplace_back().put()), "EnumItemNames");
    turnOn(expert);
}

void Assailant::turnOn(const Expert& expert) {
    expert_ = &expert;
    methods_.clear();
    addReadingMethods();
    addChangingMethods();
    addFirmwareMethods();
    addBagMethods();
    addEnumeratorMethods("tags.", tagLists_);
    addEnumeratorMethods("names.", nameLists_);
}

void Assailant::callAnything() {
    run(methods_[dice_.below(methods_.size())]);
}

void Assailant::callLifeCycle() {
    const auto sink = com::make<Sink>();
    run(dice_.among<Method>({
        {"Initialize", [&] { return expert_->initialize().code; }},
        {"Uninitialize", [&] { return expert_->uninitialize().code; }},
        {"SetNotificationHandler", [&] { return expert_->setSink(optional(sink.get())).code; }},
    }));
}

void Assailant::add(std::string name, std::function<HRESULT()> call) {
    methods_.push_back({std::move(name), std::move(call)});
}

void Assailant::run(const Method& method) {
    Frame frame;
    frame_ = &frame;
    const HRESULT result = method.call();
    frame_ = nullptr;

    ++tally_[method.name][result];
    EXPECT_TRUE(isKnownResult(result))
        << method.name << " answered " << com::toHex(static_cast<ULONG>(result));
    EXPECT_TRUE(FAILED(result) || !frame.lacksRequired) << method.name << " did without what it requires";

    keep(bags_, com::query<IqvSysPropertyBag4>(frame.bag.get()), dice_);
    keep(tagLists_, frame.tags, dice_);
    keep(nameLists_, frame.names, dice_);
}

template <class T>
T* Assailant::required(T* pointer) {
    T* const given = dice_.oneIn(32) ? nullptr : pointer;
    frame_->lacksRequired |= !given;
    return given;
}

template <class T>
T* Assailant::optional(T* pointer) {
    return dice_.oneIn(4) ? nullptr : pointer;
}

const wchar_t* Assailant::pass(std::wstring text) {
    return required(frame_->texts.emplace_back(std::move(text)).c_str());
}

const wchar_t* Assailant::anyName() {
    return pass(requests_.nameOf(requests_.anyItem()));
}

HRESULT Assailant::queryAnything(IUnknown& object) {
    const IID iid =
        dice_.among({IID_IUnknown, IqvSysExpert2::kIid, IqvSysExpertFirmware::kIid, IqvSysPropertyBag3::kIid,
                     IqvSysEnumPropertyTag::kIid, IqvSysEnumStringList::kIid, dice_.guid()});
    Ptr<IUnknown> answer;
    return object.QueryInterface(iid, reinterpret_cast<void**>(required(answer.put())));
}

void Assailant::addReadingMethods() {
    IqvSysExpert3* const main = expert_->interfaces().main.get();
    IqvSysExpertImportExport* const exporter = expert_->interfaces().importExport.get();

    add("QueryInterface", [=, this] { return queryAnything(*dice_.among<IUnknown*>({main, exporter})); });
    add("GetExpertId", [=, this] { return main->GetExpertId(required(&frame_->guid)); });
    add("GetDisplayName", [=, this] { return main->GetDisplayName(required(frame_->text.put())); });
    add("GetVersionString", [=, this] { return main->GetVersionString(required(frame_->text.put())); });
    add("GetShortName", [=, this] { return main->GetShortName(required(frame_->text.put())); });
    add("SetLanguage", [=, this] { return main->SetLanguage(dice_.number()); });
    add("EnumItemNames", [=, this] { return main->EnumItemNames(required(frame_->names.put())); });
    add("GetItemProperties",
        [=, this] { return main->GetItemProperties(anyName(), required(frame_->bag.put())); });
    add("EnumItemDynamicTags",
        [=, this] { return main->EnumItemDynamicTags(anyName(), required(frame_->tags.put())); });
    add("GetItemExportTags",
        [=, this] { return exporter->GetItemExportTags(anyName(), required(frame_->tags.put())); });
    add("GetAllItemProperties", [=, this] {
        Ptr<IqvSysPropertyBagCollection> bags;
        com::check(qzsysCreatePropertyBagCollection(bags.put()), "qzsysCreatePropertyBagCollection");
        return main->GetAllItemProperties(required(bags.get()));
    });
    add("GetItemPropertiesForTags", [=, this] {
        const ULONG count = dice_.oneIn(64) ? 20'000 : dice_.among<ULONG>({0, 1, 2, 10, 100});
        const auto tags = std::make_unique<ULONG[]>(count);
        std::generate_n(tags.get(), count, [&] { return dice_.tag(); });
        return main->GetItemPropertiesForTags(anyName(), count, required(tags.get()),
                                              dice_.among({0, 0, 1, -1}), required(frame_->bag.put()));
    });
}

void Assailant::addChangingMethods() {
    IqvSysExpert3* const main = expert_->interfaces().main.get();
    IqvSysExpertDiagnostic2* const doctor = expert_->interfaces().diagnostic.get();
    IqvSysExpertCreateDelete* const maker = expert_->interfaces().createDelete.get();
    IqvSysExpertImportExport* const importer = expert_->interfaces().importExport.get();
    const auto text = [this] { return optional(frame_->text.put()); };
    const auto mode = [this] { return dice_.oneIn(2) ? 0 : dice_.number(); };

    add("SelfTest", [=, this] { return doctor->SelfTest(anyName(), mode()); });
    add("SelfTestEx",
        [=, this] { return doctor->SelfTestEx(anyName(), mode(), optional(&frame_->number), text()); });
    add("Reset", [=, this] { return doctor->Reset(anyName(), mode(), text()); });
    add("SelfCalibrate", [=, this] { return doctor->SelfCalibrate(anyName(), text()); });
    add("DeleteItem", [=, this] {
        return maker->DeleteItem(anyName(), dice_.number(), optional(&frame_->number), text());
    });
    add("RenameItem", [=, this] {
        return main->RenameItem(anyName(), pass(dice_.text()), dice_.number(), required(&frame_->flag),
                                required(frame_->text.put()));
    });
    add("ImportItem", [=, this] {
        return importer->ImportItem(required(requests_.creation().get()), required(frame_->text.put()),
                                    required(frame_->names.put()), required(&frame_->number));
    });

    const auto addEdit = [&](const char* name, auto call) {
        add(name, [=, this] {
            const Requests::Item& item = requests_.anyItem();
            return call(pass(requests_.nameOf(item)), required(requests_.edit(item).get()));
        });
    };
    // Most of the module's code lies behind the methods that take a bag, so they come up more often.
    for (int turn = 0; turn < 6; ++turn) {
        addEdit("ValidateItemProperties", [=, this](auto* name, auto* bag) {
            return main->ValidateItemProperties(name, bag, required(frame_->tags.put()), text());
        });
        addEdit("ApplyItemProperties", [=, this](auto* name, auto* bag) {
            return main->ApplyItemProperties(name, bag, required(&frame_->number));
        });
        addEdit("ApplyItemPropertiesEx", [=, this](auto* name, auto* bag) {
            return importer->ApplyItemPropertiesEx(name, bag, required(&frame_->number), text());
        });
        add("ValidateCreateItem", [=, this] {
            return maker->ValidateCreateItem(required(requests_.creation().get()),
                                             required(frame_->tags.put()), text());
        });
        add("CreateItem", [=, this] {
            return maker->CreateItem(required(requests_.creation().get()), text(),
                                     required(frame_->bag.put()));
        });
    }
}

HRESULT Assailant::inSession(const std::function<HRESULT(const wchar_t*, const wchar_t*)>& call) {
    const ItemId item = dice_.among(firmwareItems_);
    const std::wstring session = dice_.oneIn(8) ? dice_.text() : expert_->beginFirmware(item).value;
    return call(dice_.oneIn(8) ? anyName() : pass(item),
                pass(dice_.oneIn(8) ? dice_.spoil(session) : session));
}

void Assailant::addFirmwareMethods() {
    IqvSysExpertFirmware* const firmware = expert_->interfaces().firmware.get();
    const auto addInSession = [&](const char* name, auto call) {
        add(name, [=, this] { return inSession(call); });
    };

    add("BeginFirmwareSession", [=, this] {
        return firmware->BeginFirmwareSession(anyName(), dice_.signedNumber(), dice_.signedNumber(),
                                              required(frame_->text.put()));
    });
    add("QueryFirmwareManager", [=, this] {
        return firmware->QueryFirmwareManager(anyName(), required(&frame_->number),
                                              optional(&frame_->signedNumber), optional(frame_->text.put()));
    });
    addInSession("WriteFirmwareImage", [=, this](auto* item, auto* session) {
        const auto image = com::make<BinaryImage>(std::vector<std::uint8_t>(dice_.among({0U, 1U, 100'000U})));
        return firmware->WriteFirmwareImage(item, session, dice_.signedNumber(), pass(dice_.text()),
                                            required(image.get()));
    });
    addInSession("FirmwareSessionOperation", [=, this](auto* item, auto* session) {
        return firmware->FirmwareSessionOperation(item, session, dice_.signedNumber(), pass(dice_.text()));
    });
    addInSession("EndFirmwareSession",
                 [=](auto* item, auto* session) { return firmware->EndFirmwareSession(item, session); });
}

/// Mostly one that the bag holds, with the rare types as likely as the common ones.
ULONG Assailant::anyTagOf(IqvSysPropertyBag4& bag) {
    std::map<ULONG, Tags> byType;
    for (const std::uint32_t tag : standin::tagsOf(bag)) {
        ULONG type = 0;
        com::check(bag.GetPropertyType(tag, &type), "GetPropertyType");
        byType[type].push_back(tag);
    }
    return byType.empty() || dice_.oneIn(4) ? dice_.tag() : dice_.among(dice_.among(byType).second);
}

void Assailant::addBagMethods() {
    using Bag4 = IqvSysPropertyBag4;
    const auto addCall = [&](const std::string& name, auto call) {
        add("bag." + name, [=, this] {
            const Ptr<Bag4> bag = dice_.among(bags_);
            return call(*bag, anyTagOf(*bag));
        });
    };
    const auto addGet = [&]<class Owner, class T>(const char* name,
                                                  HRESULT (STDMETHODCALLTYPE Owner::*get)(ULONG, T*)) {
        addCall(name, [=, this](Bag4& bag, ULONG tag) {
            T value{};
            return (bag.*get)(tag, required(&value));
        });
    };
    const auto addSet = [&](const char* name, auto set, auto make) {
        addCall(name, [=, this](Bag4& bag, ULONG tag) { return (bag.*set)(tag, std::invoke(make, dice_)); });
    };

    addGet("GetPropertyType", &Bag4::GetPropertyType);
    addGet("GetBool", &Bag4::GetBool);
    addGet("GetLong", &Bag4::GetLong);
    addGet("GetULong", &Bag4::GetULong);
    addGet("GetDouble", &Bag4::GetDouble);
    addGet("GetGuid", &Bag4::GetGuid);
    addGet("GetLocalTime", &Bag4::GetLocalTime);
    addGet("GetTimestamp", &Bag4::GetTimestamp);
    addSet("SetBool", &Bag4::SetBool, &Dice::signedNumber);
    addSet("SetLong", &Bag4::SetLong, &Dice::signedNumber);
    addSet("SetULong", &Bag4::SetULong, &Dice::number);
    addSet("SetDouble", &Bag4::SetDouble, &Dice::real);
    addSet("SetGuid", &Bag4::SetGuid, &Dice::guid);
    addSet("SetLocalTime", &Bag4::SetLocalTime,
           [](Dice& dice) { return qvSysAttrLocalTime{dice.number(), 13, 32, 24, 60, 61}; });
    addCall("SetTimestamp", [this](Bag4& bag, ULONG tag) {
        const HRESULT result = bag.SetTimestamp(tag, std::bit_cast<qvSysAttrTimestampUTC>(dice_.time()));
        // Left to chance, an odd time would hardly ever meet the calendar.
        qvSysAttrLocalTime local{};
        bag.GetLocalTime(tag, &local);
        return result;
    });
    addCall("SetString",
            [this](Bag4& bag, ULONG tag) { return bag.SetString(tag, optional(dice_.text().c_str())); });
    addCall("GetString",
            [this](Bag4& bag, ULONG tag) { return bag.GetString(tag, required(frame_->text.put())); });
    addCall("HasProperty", [](Bag4& bag, ULONG tag) { return bag.HasProperty(tag); });
    addCall("RemoveProperty", [](Bag4& bag, ULONG tag) { return bag.RemoveProperty(tag); });
    addCall("SetModifiedTag", [](Bag4& bag, ULONG tag) { return bag.SetModifiedTag(tag); });
    addCall("ClearModifiedTag",
            [this](Bag4& bag, ULONG tag) { return bag.ClearModifiedTag(tag, optional(&frame_->flag)); });
    addCall("RemoveAllProperties", [](Bag4& bag, ULONG) { return bag.RemoveAllProperties(); });
    addCall("ClearModified", [](Bag4& bag, ULONG) { return bag.ClearModified(); });
    addCall("GetPropertyTags",
            [this](Bag4& bag, ULONG) { return bag.GetPropertyTags(required(frame_->tags.put())); });
    addCall("GetModifiedTags",
            [this](Bag4& bag, ULONG) { return bag.GetModifiedTags(required(frame_->tags.put())); });
    addCall("Clone", [this](Bag4& bag, ULONG) { return bag.Clone(required(frame_->bag.put())); });
    // A copy is locked and released so. A hold that lasted would put every later lock inside this one.
    addCall("Lock", [](Bag4& bag, ULONG) {
        Ptr<IqvSysPropertyBag> copy;
        com::check(bag.Clone(copy.put()), "Clone");
        return com::query<Bag4>(copy.get())->Lock();
    });
    addCall("Unlock", [this](Bag4& bag, ULONG) {
        if (dice_.oneIn(2)) bag.Lock();
        return bag.Unlock();
    });
    addCall("QueryInterface", [this](Bag4& bag, ULONG) { return queryAnything(bag); });
}

template <class Enumerator>
void Assailant::addEnumeratorMethods(const std::string& name, std::vector<Ptr<Enumerator>>& pool) {
    using Element = typename Enumerator::Element;
    add(name + "QueryInterface", [&] { return queryAnything(*dice_.among(pool)); });
    add(name + "Skip", [&] { return dice_.among(pool)->Skip(dice_.number()); });
    add(name + "Reset", [&] { return dice_.among(pool)->Reset(); });
    add(name + "Clone", [&] {
        Ptr<Enumerator> clone;
        const HRESULT result = dice_.among(pool)->Clone(required(clone.put()));
        keep(pool, clone, dice_);
        return result;
    });
    add(name + "Next", [&] {
        const ULONG count = dice_.number();
        const std::size_t room = std::min<std::size_t>(count, kRoom);
        const auto elements = std::make_unique<Element[]>(room);
        ULONG* const fetched = count == 1 ? optional(&frame_->number) : required(&frame_->number);
        const HRESULT result = dice_.among(pool)->Next(count, required(elements.get()), fetched);
        if constexpr (std::is_same_v<Element, BSTR>) std::for_each_n(elements.get(), room, SysFreeString);
        return result;
    });
}

}  // namespace host
