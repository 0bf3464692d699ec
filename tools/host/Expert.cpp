/*
 * Turns the module's COM calls into plain C++ answers. The constructor creates the expert and
 * collects its interfaces; most methods then wrap one interface call in ask or tell, which supply
 * the output arguments and turn them into plain values. A refusal comes back as the code in the
 * answer, whereas a failure of the host's own steps, such as creating a collection, throws. No
 * TestWork is held here during a call into the expert, so injected faults can hit it. write, find
 * and read are built from the single calls.
 */
#include "tools/host/Expert.h"

#include <stdexcept>
#include <utility>

#include "qzcfghub/Results.h"
#include "standin/com/Bstr.h"
#include "standin/qzcfghub/BagAccess.h"
#include "standin/qzzelku/TestWork.h"
#include "tools/host/BinaryImage.h"
#include "tools/host/TagNames.h"
#include "tools/host/Text.h"

namespace host {
namespace {

namespace com = standin::com;

// The constructor needs everything that it asks for here, so one missing interface fails the whole
// construction.
template <class Interface>
com::Ptr<Interface> require(const com::Ptr<IUnknown>& expert) {
    auto found = com::query<Interface>(expert.get());
    if (!found) throw com::Failure(E_NOINTERFACE, "asking the expert for its interfaces");
    return found;
}

// An output argument as a plain value.
template <class T>
T plain(const T& output) {
    return output;
}

// Takes pointers to enumerators. A bag pointer would fit too, but goes to the overload below,
// which is preferred because it is no template.
template <class Enumerator>
auto plain(const com::Ptr<Enumerator>& output) {
    return standin::drain(output.get());
}

Bag plain(const com::Ptr<IqvSysPropertyBag>& output) {
    return Bag::wrap(output.get());
}

std::wstring plain(const com::Bstr& output) {
    return output.str();
}

using BagOutput = com::Ptr<IqvSysPropertyBag>;
using TagsOutput = com::Ptr<IqvSysEnumPropertyTag>;
using NamesOutput = com::Ptr<IqvSysEnumStringList>;

/// Calls with an output argument and a text output. Injected faults reach the call, not its unpacking.
template <class Output, class Call>
auto ask(const Call& call) {
    // Starts as zero or empty, which is what the answer shows when the call writes nothing.
    Output output{};
    com::Bstr text;
    HRESULT code = E_FAIL;
    // Pointers and strings take their result through put; a ULONG, a GUID or a FirmwareState has
    // no put and goes by address.
    if constexpr (requires { output.put(); }) {
        code = call(output.put(), text.put());
    } else {
        code = call(&output, text.put());
    }
    // Has to come after the call: any earlier, and the expert would be shielded from the faults
    // too.
    const standin::TestWork ownWork;
    // The output is unpacked whatever the code says. read relies on that to get a bag that came
    // with an error.
    return Answer<decltype(plain(output))>{{code, text.str()}, plain(output)};
}

template <class Call>
Reply tell(const Call& call) {
    com::Bstr text;
    const HRESULT code = call(text.put());
    return {code, text.str()};
}

com::Ptr<IqvSysPropertyBagCollection> makeCollection() {
    // Ends with this function, so the call that later fills the collection is still open to
    // faults.
    const standin::TestWork ownWork;
    com::Ptr<IqvSysPropertyBagCollection> collection;
    com::check(qzsysCreatePropertyBagCollection(collection.put()), "qzsysCreatePropertyBagCollection");
    return collection;
}

std::vector<Bag> bagsIn(IqvSysPropertyBagList& list) {
    const standin::TestWork ownWork;
    ULONG count = 0;
    com::check(list.GetCount(&count), "GetCount");
    std::vector<Bag> bags;
    for (ULONG index = 0; index < count; ++index) {
        BagOutput bag;
        com::check(list.GetAt(index, bag.put()), "GetAt");
        bags.push_back(plain(bag));
    }
    return bags;
}

}  // namespace

// module_ is declared before interfaces_ and so is destroyed after it: the interfaces held here
// are released while the module is still loaded. Swapping the two members would release them into
// an unloaded module.
Expert::Expert() {
    com::Ptr<IUnknown> expert;
    com::check(module_.find<HRESULT(IUnknown**)>("createMorwenExpert")(expert.put()), "createMorwenExpert");
    interfaces_ = {require<IqvSysExpert3>(expert),           require<IqvSysExpertPlugPlay>(expert),
                   require<IqvSysExpertDiagnostic2>(expert), require<IqvSysExpertCreateDelete>(expert),
                   require<IqvSysExpertFirmware>(expert),    require<IqvSysExpertImportExport>(expert)};
}

Reply Expert::initialize() const {
    return {interfaces_.main->Initialize()};
}

Reply Expert::uninitialize() const {
    return {interfaces_.main->Uninitialize()};
}

Reply Expert::setSink(IqvSysNotificationHandler* sink) const {
    return {interfaces_.plugPlay->SetNotificationHandler(sink)};
}

Reply Expert::setLanguage(ULONG languageId) const {
    return {interfaces_.main->SetLanguage(languageId)};
}

// ask hands every call a text output; where the method has none, the lambda ignores it and the
// text stays empty.
Answer<GUID> Expert::expertId() const {
    return ask<GUID>([&](GUID* id, BSTR*) { return interfaces_.main->GetExpertId(id); });
}

Answer<std::wstring> Expert::displayName() const {
    return ask<com::Bstr>([&](BSTR* name, BSTR*) { return interfaces_.main->GetDisplayName(name); });
}

Answer<std::wstring> Expert::versionString() const {
    return ask<com::Bstr>([&](BSTR* version, BSTR*) { return interfaces_.main->GetVersionString(version); });
}

Answer<std::wstring> Expert::shortName() const {
    return ask<com::Bstr>([&](BSTR* name, BSTR*) { return interfaces_.main->GetShortName(name); });
}

Answer<std::vector<ItemId>> Expert::itemIds() const {
    return ask<NamesOutput>([&](auto names, BSTR*) { return interfaces_.main->EnumItemNames(names); });
}

Answer<std::vector<Bag>> Expert::allProperties() const {
    // The host supplies the collection and the expert fills it, so ask does not fit. The code is
    // not checked: bags found in the collection are returned even beside a refusal.
    const auto collection = makeCollection();
    const HRESULT code = interfaces_.main->GetAllItemProperties(collection.get());
    return {{code}, bagsIn(*collection)};
}

Answer<Bag> Expert::properties(const ItemId& item) const {
    return ask<BagOutput>(
        [&](auto bag, BSTR*) { return interfaces_.main->GetItemProperties(item.c_str(), bag); });
}

Answer<Bag> Expert::propertiesForTags(const ItemId& item, const Tags& tags, bool asynchronous) const {
    // The expert wants a pointer even for no tags.
    std::vector<ULONG> list(tags.begin(), tags.end());
    // The count passed on leaves this extra entry out: for two tags the list has three entries and
    // the count is 2.
    list.push_back(0);
    return ask<BagOutput>([&](auto bag, BSTR*) {
        return interfaces_.main->GetItemPropertiesForTags(item.c_str(), static_cast<ULONG>(tags.size()),
                                                          list.data(), asynchronous, bag);
    });
}

Answer<Tags> Expert::dynamicTags(const ItemId& item) const {
    return ask<TagsOutput>(
        [&](auto tags, BSTR*) { return interfaces_.main->EnumItemDynamicTags(item.c_str(), tags); });
}

Answer<Tags> Expert::exportTags(const ItemId& item) const {
    return ask<TagsOutput>(
        [&](auto tags, BSTR*) { return interfaces_.importExport->GetItemExportTags(item.c_str(), tags); });
}

Answer<Renamed> Expert::rename(const ItemId& item, const std::wstring& name, ULONG option) const {
    // There are two outputs besides the code and no text, so this goes without ask. BOOL is a
    // number, hence the comparison with FALSE.
    BOOL renamedOther = FALSE;
    com::Bstr other;
    const HRESULT code =
        interfaces_.main->RenameItem(item.c_str(), name.c_str(), option, &renamedOther, other.put());
    return {{code}, {renamedOther != FALSE, other.str()}};
}

Answer<Tags> Expert::validate(const ItemId& item, const Bag& request) const {
    return ask<TagsOutput>([&](auto handled, BSTR* text) {
        return interfaces_.main->ValidateItemProperties(item.c_str(), request.raw(), handled, text);
    });
}

Answer<ULONG> Expert::apply(const ItemId& item, const Bag& request) const {
    return ask<ULONG>([&](ULONG* result, BSTR* text) {
        return interfaces_.importExport->ApplyItemPropertiesEx(item.c_str(), request.raw(), result, text);
    });
}

Answer<ULONG> Expert::selfTest(const ItemId& item, ULONG mode) const {
    return ask<ULONG>([&](ULONG* result, BSTR* text) {
        return interfaces_.diagnostic->SelfTestEx(item.c_str(), mode, result, text);
    });
}

Reply Expert::reset(const ItemId& item, ULONG mode) const {
    return tell([&](BSTR* text) { return interfaces_.diagnostic->Reset(item.c_str(), mode, text); });
}

Reply Expert::selfCalibrate(const ItemId& item) const {
    return tell([&](BSTR* text) { return interfaces_.diagnostic->SelfCalibrate(item.c_str(), text); });
}

Answer<Tags> Expert::validateCreate(const Bag& request) const {
    return ask<TagsOutput>([&](auto handled, BSTR* text) {
        return interfaces_.createDelete->ValidateCreateItem(request.raw(), handled, text);
    });
}

Answer<Bag> Expert::create(const Bag& request) const {
    return ask<BagOutput>([&](auto created, BSTR* text) {
        // CreateItem takes the text before the bag, the other way round from the lambda's
        // parameters.
        return interfaces_.createDelete->CreateItem(request.raw(), text, created);
    });
}

Answer<ULONG> Expert::remove(const ItemId& item, LONG mode) const {
    return ask<ULONG>([&](ULONG* result, BSTR* text) {
        // A negative mode arrives as a large unsigned number, -1 as 4294967295.
        return interfaces_.createDelete->DeleteItem(item.c_str(), static_cast<ULONG>(mode), result, text);
    });
}

Answer<std::vector<ItemId>> Expert::importItem(const Bag& request) const {
    return ask<NamesOutput>([&](auto names, BSTR* text) {
        // The call needs somewhere to put this number, but it is dropped: the answer's value is
        // the names.
        ULONG result = 0;
        return interfaces_.importExport->ImportItem(request.raw(), text, names, &result);
    });
}

Answer<std::wstring> Expert::beginFirmware(const ItemId& item, bool flag, LONG value) const {
    return ask<com::Bstr>([&](BSTR* session, BSTR*) {
        return interfaces_.firmware->BeginFirmwareSession(item.c_str(), flag, value, session);
    });
}

Reply Expert::writeFirmware(const ItemId& item, const std::wstring& session, const std::wstring& imageName,
                            std::vector<std::uint8_t> image, bool flag) const {
    // Held here until the call returns; an expert that wants the image for longer has to add a
    // reference.
    const auto binary = com::make<BinaryImage>(std::move(image));
    return {interfaces_.firmware->WriteFirmwareImage(item.c_str(), session.c_str(), flag, imageName.c_str(),
                                                     binary.get())};
}

Reply Expert::firmwareOperation(const ItemId& item, const std::wstring& session, const std::wstring& argument,
                                bool flag) const {
    return {interfaces_.firmware->FirmwareSessionOperation(item.c_str(), session.c_str(), flag,
                                                           argument.c_str())};
}

Reply Expert::endFirmware(const ItemId& item, const std::wstring& session) const {
    return {interfaces_.firmware->EndFirmwareSession(item.c_str(), session.c_str())};
}

Answer<FirmwareState> Expert::queryFirmware(const ItemId& item) const {
    return ask<FirmwareState>([&](FirmwareState* firmware, BSTR* text) {
        return interfaces_.firmware->QueryFirmwareManager(item.c_str(), &firmware->state, &firmware->progress,
                                                          text);
    });
}

Reply Expert::write(const ItemId& item, const Bag& request) const {
    const Answer<Tags> validation = validate(item, request);
    // After a failed validation nothing is applied, and its code and text are the reply. On
    // success the list of tags is dropped, as is the number that apply yields.
    if (!validation.succeeded()) return {validation.code, validation.text};
    const Answer<ULONG> application = apply(item, request);
    return {application.code, application.text};
}

ItemId Expert::find(const std::wstring& name) const {
    for (const Bag& item : allProperties().orThrow()) {
        // The first match in the expert's order wins. An item without a name yields an empty
        // optional, which equals no string, so it is passed over even when the name sought is
        // empty.
        if (item.find<std::wstring>(tag("Name")) == name) return item.get<std::wstring>(tag("ItemId"));
    }
    throw std::runtime_error("no item is named '" + narrow(name) + "'");
}

Bag Expert::read(const ItemId& item) const {
    Answer<Bag> answer = propertiesForTags(item, dynamicTags(item).orThrow());
    // An item whose dynamic properties all happen to be unreadable still has the others.
    if (answer.code == QVSYS_E_PROP_NOT_EXIST && answer.value) return answer.value;
    // Reached by a success, by any other refusal, and by the one above when no bag came with it;
    // the refusals throw here.
    return std::move(answer).orThrow();
}

}  // namespace host
