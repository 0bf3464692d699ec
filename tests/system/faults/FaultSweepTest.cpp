// Everything that the expert does, with each of its allocations and each of its calls failing in turn.
#include <bit>

#include "qzcfghub/Results.h"
#include "standin/qzzelku/TestWork.h"
#include "tests/system/faults/LabExcerpt.h"
#include "tests/system/faults/Sweep.h"
#include "tools/host/TagNames.h"
#include "tools/host/Text.h"

namespace host {
namespace {

namespace rig = standin::rig;
using namespace allowance;
using standin::TestWork;
using Names = std::vector<std::string>;
using Allowances = std::vector<Allowance>;

/// The expert as a tool finds it once it has shown the rig.
const Expert& startAndList(Bench& bench) {
    standin::com::check(bench.start().code, "Initialize");
    // A framework that lists reads everything at once here; one that keeps identifiers reads item
    // by item in `listed`.
    if (bench.lists()) bench.expert().allProperties().orThrow();
    // Noted, so that the check of what the framework hears knows what it was given.
    bench.listed().orThrow();
    return bench.expert();
}

Outcome withBag(const Answer<Bag>& answer) {
    return {answer, itemsOf({answer.value})};
}

/// Initialize succeeds even when the real expert has to wait for its next attempt, a second later. A
/// framework that has found no item then waits to hear of them, and starts anew only after a failed
/// Initialize.
Action startUp(Bench& bench) {
    // The action can be called repeatedly, and its two flags live from one call to the next. Say
    // Initialize succeeds but finds no item: the first call sets both flags and answers
    // QVSYS_E_ITEM_NOT_EXIST, and the next waits until FaultyDev is announced, lists again and
    // answers S_OK. After a failed Initialize both stay false, and the next call starts the expert
    // again.
    return [&bench, started = false, listedNone = false]() mutable -> Outcome {
        const auto serves = [&] {
            const TestWork ownWork;
            // S_FALSE also counts as success but means that no item is there, so the code is
            // compared exactly.
            return bench.listed().code == S_OK;
        };
        if (!started) {
            const Reply reply = bench.start();
            started = reply.succeeded();
            listedNone = started && !serves();
            return {listedNone ? Reply{QVSYS_E_ITEM_NOT_EXIST} : reply};
        }
        const bool announced = !listedNone || bench.comesToHear(Change::kAdded, rig::idOf("FaultyDev"));
        return {announced && serves() ? Reply{S_OK} : Reply{QVSYS_E_ITEM_NOT_EXIST}};
    };
}

Action shutDown(Bench& bench) {
    const Expert& expert = startAndList(bench);
    // The session stays open, so `uninitialize` meets one still in progress.
    expert.beginFirmware(rig::idOf("UsbDev")).orThrow();
    // The action outlives this function. It refers to the bench and the expert, which are not
    // locals; a local object has to be captured by copy, as `item` is in `readInTheBackground`.
    return [&]() -> Outcome {
        const Reply reply = expert.uninitialize();
        const TestWork ownWork;
        // The expert is started again before the action ends, but the outcome is that of the
        // shutdown.
        bench.start();
        return {reply};
    };
}

std::vector<Scenario> lifeScenarios() {
    return {
        {"StartUp", {"FaultyDev"}, startUp},
        {"ShutDown", {"UsbDev"}, shutDown},
    };
}

Scenario building(const std::string& name, const Names& objects) {
    const auto prepare = [](Bench& bench) -> Action {
        // `startAndList` is not used, because it would list too early: here the bench makes its
        // first listing within the action.
        bench.start();
        return [&]() -> Outcome { return {bench.listed()}; };
    };
    return {"Build" + name, objects, prepare};
}

Scenario reading(const std::string& name, const Names& objects) {
    const auto prepare = [name](Bench& bench) -> Action {
        const Expert& expert = startAndList(bench);
        const ItemId item = rig::idOf(name);
        // The tags are asked for during preparation, so the action consists of the one read.
        return [&expert, item, tags = expert.dynamicTags(item).orThrow()] {
            Outcome outcome = withBag(expert.propertiesForTags(item, tags));
            // Few devices have a value for every tag.
            if (!outcome.answer.empty()) outcome.reply.code = S_OK;
            return outcome;
        };
    };
    return {"Read" + name,
            objects,
            prepare,
            {kUnreadStoredValueIsDefault, kUnreadDeviceValueIsDefault, kUnreadCalibrationIsDefault,
             kUnreadPowerUpIsWithdrawn, kUnreadNetworkIsUnreachable, kUnreadLinkWidthIsUnknown,
             kUnmadeLinkNameIsTheIdentifier}};
}

/// One call, or a few, on the item of the first object.
template <class Call>
Scenario asking(const std::string& name, const Names& objects, Call call, const Allowances& allowances = {}) {
    // The first object's name is captured, and its identifier looked up when the scenario is
    // prepared, because the scenarios are built before a rig is loaded. `objects` must not be
    // empty.
    const auto prepare = [call, object = objects.front()](Bench& bench) -> Action {
        const Expert& expert = startAndList(bench);
        return [call, &expert, item = rig::idOf(object)] { return Outcome{call(expert, item)}; };
    };
    return {name, objects, prepare, allowances};
}

template <class Call>
Scenario acting(const std::string& name, const Names& objects, Call call, const Allowances& allowances = {}) {
    Scenario scenario = asking(name, objects, call, allowances);
    // A scenario that writes has to meet at least one fault, which `FaultSweep::run` checks.
    scenario.writes = true;
    return scenario;
}

Action readInTheBackground(Bench& bench) {
    const Expert& expert = startAndList(bench);
    return [&, item = rig::idOf("UsbDev")]() -> Outcome {
        const Reply reply = expert.propertiesForTags(item, {tag("PoweredSensors.count")}, true);
        // This code is the promise of a notification. Another reply, a failure included, is
        // already the whole result, and there is nothing to wait for.
        if (reply.code != QVSYS_E_REFRESH_PENDING) return {reply};
        bench.await(Change::kChanged, item);
        return {{S_OK}};
    };
}

std::vector<Scenario> readingScenarios() {
    std::vector<Scenario> scenarios{
        {"ReadInTheBackground", {"UsbDev"}, readInTheBackground},
        asking("ReadAll", {"Chassis1Mod1"},
               [](const Expert& expert, const ItemId&) {
                   const auto all = expert.allProperties();
                   Outcome outcome{all, itemsOf(all.value)};
                   // A bench that has settled has markers to show too.
                   std::erase_if(outcome.answer,
                                 [](const auto& item) { return item.first.starts_with(L"Marker"); });
                   return outcome;
               },
               {kRefusedBagIsNotTheExpertsFailure}),
        asking("DynamicTags", {"UsbDev"}, [](auto& expert, auto& item) { return expert.dynamicTags(item); }),
        asking("ExportTags", {"SimPxi"}, [](auto& expert, auto& item) { return expert.exportTags(item); }),
        asking("DisplayName", {"Onboard"}, [](auto& expert, auto&) { return expert.displayName(); }),
        asking("Language", {"FaultyDev"}, [](auto& expert, auto&) { return expert.setLanguage(0x0407); }),
    };
    // Language has to stay last in the list above, and this line before the loop, or `back` would
    // pick another scenario. The number is the one that its call passes to `setLanguage`.
    scenarios.back().language = 0x0407;
    for (const std::string& name : labItems()) {
        const Names objects = name == "Dev1" ? Names{name, "Cable1"} : Names{name};
        scenarios.push_back(building(name, objects));
        scenarios.push_back(reading(name, objects));
    }
    return scenarios;
}

/// Does `operation` in a firmware session of its own.
template <class Operation>
auto inSession(Operation operation) {
    return [operation](const Expert& expert, const ItemId& item) -> Reply {
        // The session is opened within the action, so opening it can fail as well. Then
        // `operation` is not called, and the reply of `beginFirmware` is the result.
        const Answer<std::wstring> session = expert.beginFirmware(item);
        return session.succeeded() ? operation(expert, item, session.value) : Reply(session);
    };
}

std::vector<Scenario> actionScenarios() {
    constexpr ULONG kTakeOver = 1;
    constexpr ULONG kDependentsFollow = 6;
    const auto rename = [](const wchar_t* name, ULONG option) {
        // The pointer is copied, not the text, so `name` has to be a literal or something else
        // that outlives the scenario.
        return [=](const Expert& expert, const ItemId& item) { return expert.rename(item, name, option); };
    };
    const auto remove = [](LONG mode) {
        return [=](const Expert& expert, const ItemId& item) { return expert.remove(item, mode); };
    };
    // The first object of a scenario is the one acted on; a second one makes the case arise, as
    // when Onboard is given the name that UsbDev already has. CheckDeletion goes through `asking`,
    // so it is not marked as writing.
    return {
        acting("SelfTest", {"NetChassis"}, [](auto& expert, auto& item) { return expert.selfTest(item); }),
        acting("Reset", {"UsbDev"}, [](auto& expert, auto& item) { return expert.reset(item); }),
        acting("SelfCalibrate", {"PxiDev"},
               [](auto& expert, auto& item) { return expert.selfCalibrate(item); },
               {kTextComesAfterTheCalibration}),
        acting("RenameTakingOver", {"Onboard", "UsbDev"}, rename(L"UsbDev", kTakeOver)),
        acting("RenameWithDependents", {"Logger", "OvenTemp"}, rename(L"Recorder", kDependentsFollow)),
        asking("CheckDeletion", {"SimChassis", "SimChassisMod1"}, remove(-1)),
        acting("DeleteWithChildren", {"SimChassis", "SimChassisMod1"}, remove(0)),
        acting("DeleteWithDependents", {"Logger", "OvenTemp"}, remove(1)),
        acting("DeleteAccessory", {"SimPxiAcc0"}, remove(0)),
        acting("DeleteNetworkDevice", {"NetChassis"}, remove(0), {kReleaseComesFirst}),
        acting("WriteFirmware", {"UsbDev"}, inSession([](auto& expert, auto& item, auto& session) {
                   return expert.writeFirmware(item, session, L"image.bin", {1, 2, 3});
               }),
               {kSessionClosesAfterTheImage}),
        acting("SendFirmwareText", {"UsbDev"}, inSession([](auto& expert, auto& item, auto& session) {
                   return expert.firmwareOperation(item, session, L"2.0.0");
               })),
        acting("EndFirmwareSession", {"UsbDev"}, inSession([](auto& expert, auto& item, auto& session) {
                   return expert.endFirmware(item, session);
               })),
        asking("QueryFirmware", {"UsbDev"},
               [](auto& expert, auto& item) { return expert.queryFirmware(item); }),
    };
}

/// A value of a request. Identifiers are known only once the rig is loaded.
struct IdOf {
    std::string object;
};
using Changes = std::map<std::uint32_t, std::variant<PropertyValue, IdOf>>;

// Called while a scenario is prepared, when `rig::idOf` can answer. ParentName given as
// IdOf{"SimPxi"} becomes the identifier of SimPxi, while L"PXI2" passes through as it is.
Properties resolve(const Changes& changes) {
    Properties values;
    for (const auto& [tag, value] : changes) {
        const auto* named = std::get_if<IdOf>(&value);
        values[tag] = named ? rig::idOf(named->object) : std::get<PropertyValue>(value);
    }
    return values;
}

/// Validates and applies an edit of the first object's properties.
Scenario writing(const std::string& name, const Names& objects, const Changes& changes,
                 const Allowances& allowances = {}) {
    const auto prepare = [changes, object = objects.front()](Bench& bench) -> Action {
        const Expert& expert = startAndList(bench);
        const ItemId item = rig::idOf(object);
        // The request is the item as read, with the changes laid over it. It is made in advance,
        // so the action is the write alone.
        return [&expert, item, request = expert.read(item).with(resolve(changes))] {
            return Outcome{expert.write(item, request)};
        };
    };
    return {"Write" + name, objects, prepare, allowances, true};
}

std::vector<Scenario> writingScenarios() {
    // These are 49,674 days of 86,400 seconds, the span from the start of 1904 to the start of
    // 2040 in UTC. The number is too large for a signed 32-bit integer.
    constexpr tSSTimeAbsolute kNewYear2040{.seconds = 4'291'833'600};
    const auto password = std::pair(tag("CalibrationPassword"), L"lark");
    // The type of a literal decides what type the `PropertyValue` holds, so the suffix of 2U and
    // the fraction in 100.0 matter.
    return {
        writing("Name", {"Onboard"}, {{tag("Name"), L"Renamed"}}),
        writing("DueDate", {"Dev1"}, {{tag("ExternalCalibrationDueDate"), kNewYear2040}, password},
                {kBoardLinkSavesLast}),
        writing("Password", {"Dev1"}, {{tag("NewCalibrationPassword"), L"owl"}, password},
                {kBoardLinkSavesLast}),
        writing("Led", {"Dev1"}, {{tag("Leds[].state"), 2U}}, {kBoardLinkSavesLast}),
        writing("DigitalPowerUp", {"Dev1"}, {{tag("DigitalPowerUp[].value"), 1}}, {kBoardLinkSavesLast}),
        writing("AnalogPowerUp", {"Dev1"}, {{tag("AnalogPowerUp[].value"), 1.25}}, {kBoardLinkSavesLast}),
        writing("SensorPower", {"UsbDev"}, {{tag("PoweredSensors[].level"), 4.5}},
                {kSensorsAreWrittenOneByOne}),
        writing("FirmwareSetting", {"UsbDev"}, {{tag("FirmwareSetting"), 2U}}),
        writing("AccessorySetting", {"SimPxiAcc0"}, {{tag("AccessorySetting"), true}}),
        writing("AccessoryValues", {"SimPxiAcc0"}, {{tag("AccessoryValues[]"), 100.0}}),
        writing("Connection", {"Adapter1", "SimPxi"},
                {{tag("ParentName"), IdOf{"SimPxi"}}, {tag("Slot"), 1}}),
        writing("ChassisConnection", {"Merx1", "OldDev"}, {{tag("ParentName"), IdOf{"OldDev"}}}),
        writing("PxiPlace", {"SimPxi"}, {{tag("ParentName"), L"PXI2"}, {tag("Slot"), 7}}),
        writing("Cable", {"Dev1", "Cable1", "Cable2"}, {{tag("YarvoCables[].cable"), IdOf{"Cable2"}}}),
        writing("Reservation", {"Field1"}, {{tag("ReservationCommand"), 1U}}),
        writing("ReservationWish", {"Field1"}, {{tag("ReservationStatus"), 7000U}}),
        writing("HostName", {"Field1"}, {{tag("HostName"), L"renamed"}}, {kRemoteBagsGoOneByOne}),
        writing("InterfaceAddress", {"NetChassis"}, {{tag("NetworkInterfaces[].text07"), L"192.0.2.11"}},
                {kRemoteBagsGoOneByOne}),
    };
}

/// Whether a creation's answer names its item. One that holds only the values by which a framework knows a
/// new item has to give those of the stored object of `product` exactly, for all of them are in hand once the
/// object is found. The bag of a whole item is judged against the run without a fault.
bool namesTheNewItem(const Bag& bag, const std::string& product) {
    const TestWork ownWork;
    if (!bag) return false;
    const std::set<std::uint32_t>& names = kAnswerMayOnlyNameTheNewItem.kept;
    const Properties values = bag.values();
    // One tag outside these names makes it the bag of a whole item, which is not judged here. A
    // bag that stays within them goes on to the checks below, and fails there if, say, its
    // ObjectGuid is absent.
    if (!std::ranges::all_of(values, [&](const auto& value) { return names.contains(value.first); }))
        return true;
    const auto name = bag.find<std::wstring>(tag("Name"));
    // Checked first, so that the lookups below are made for an object that exists. The name comes
    // from the answer, not the request, because a request such as that of CreateWithBuiltInBanks
    // gives none.
    if (!name || !rig::contains(narrow(*name))) return false;
    const std::string object = narrow(*name);
    // `find` gives an empty optional for a missing tag, which equals no value, so a missing tag
    // fails like a wrong one.
    return bag.find<std::wstring>(tag("ItemId")) == rig::idOf(object) &&
           bag.find<GUID>(tag("ObjectGuid")) == std::bit_cast<GUID>(rig::guidOf(object)) &&
           bag.find<GUID>(tag("ProductClass")) == std::bit_cast<GUID>(rig::classOf(product));
}

/// Validates a request for a new item of the product, and creates it.
Scenario creating(const std::string& name, const std::string& product, Names objects,
                  const Changes& changes) {
    const auto prepare = [product, changes](Bench& bench) -> Action {
        const Expert& expert = startAndList(bench);
        Bag request = Bag::request(resolve(changes));
        // A request that names its product leaves the class out, so the product has to be found by
        // name. The others are made by class.
        if (!request.has(tag("ProductName")))
            request.set(tag("ProductClass"), std::bit_cast<GUID>(rig::classOf(product)));
        return [&bench, &expert, request, product] {
            const Reply validation = expert.validateCreate(request);
            if (!validation.succeeded()) return Outcome{validation};
            const Answer<Bag> created = expert.create(request);
            if (created.succeeded()) {
                const TestWork ownWork;
                // A framework that keeps identifiers learns of the item from this answer and need
                // not wait to hear it added. For one that lists, `keep` does nothing.
                if (const auto item = created.value.find<std::wstring>(tag("ItemId"))) bench.keep(*item);
            }
            // A framework reads the bag that a success promises, and knows the new item by it.
            EXPECT_TRUE(!created.succeeded() || namesTheNewItem(created.value, product))
                << "a creation succeeded without naming its item";
            return withBag(created);
        };
    };
    // The product has to be part of the rig, since its class is looked up there. `objects` is a
    // copy, so the caller's list does not change.
    objects.push_back(product);
    return {"Create" + name,
            objects,
            prepare,
            {kAnswerMayOnlyNameTheNewItem, kNewItemNeedsMemoryToBeNamed, kNewItemAnswersWithDefaults,
             kUnreadStoredValueIsDefault},
            true};
}

std::vector<Scenario> creationScenarios() {
    // The requests differ in what they leave open: the second gives neither name nor place, and
    // the last gives vendor and product name instead of a class, with another Clamp-37 loaded
    // beside the expected one.
    return {
        creating("Board", "Heron-410", {},
                 {{tag("IsSimulated"), true}, {tag("Name"), L"New"}, {tag("Slot"), 4}}),
        creating("WithBuiltInBanks", "Burrow-2", {}, {{tag("IsSimulated"), true}}),
        creating("Module", "Pipit-11", {"SimChassis"},
                 {{tag("ParentName"), IdOf{"SimChassis"}}, {tag("Slot"), 2}}),
        creating("AccessoryByName", "Clamp-37 narrow", {"SimPxi", "Clamp-37 wide"},
                 {{tag("VendorName"), L"Halvern"},
                  {tag("ProductName"), L"Clamp-37"},
                  {tag("ParentName"), IdOf{"SimPxi"}},
                  {tag("Slot"), 1}}),
    };
}

/// One batch with an event of each kind, which no worker looks at yet.
void changeTheRig(Bench& bench) {
    // The start and the first listing run with the workers free. The hold has to be in place
    // before the events are released, or a worker could look at the batch at once.
    startAndList(bench);
    bench.holdWorkers();
    rig::Batch()
        .remove("Onboard")
        .add("Newcomer", R"({"product": "Finch-8"})")
        .rename("SimPxi", "Renamed")
        .edit("Cable2", R"({"attributes": {"cableDevices": ["PxiDev"]}})")
        .commit();
}

Action recordEvents(Bench& bench) {
    changeTheRig(bench);
    return [&]() -> Outcome {
        bench.releaseEvents();
        rig::waitForEvents();
        return {{S_OK}};
    };
}

Action reportEvents(Bench& bench) {
    // The second pair of parentheses runs the recording at once, as preparation, so the returned
    // action starts with the events delivered and the workers still held.
    recordEvents(bench)();
    return [&]() -> Outcome {
        bench.releaseWorkers();
        // A fault may put the report off to the next request.
        bench.awaitUnlessStruck(Change::kChanged, rig::idOf("Renamed"));
        return {{S_OK}};
    };
}

std::vector<Scenario> eventScenarios() {
    const Names objects{"Onboard", "SimPxiAcc0", "PxiDev", "Cable2"};
    // This is what the batch has to cause. SimPxi is announced under its new name. PxiDev is not
    // edited itself, but the edit of Cable2 names it in cableDevices.
    const std::vector<Announcement> announcements{{Change::kRemoved, "Onboard"},
                                                  {Change::kAdded, "Newcomer"},
                                                  {Change::kChanged, "Renamed"},
                                                  {Change::kChanged, "SimPxiAcc0"},
                                                  {Change::kChanged, "PxiDev"}};
    return {
        {"RecordEvents", objects, recordEvents, {}, false, announcements},
        {"ReportEvents", objects, reportEvents, {}, false, announcements},
    };
}

std::vector<Scenario> allScenarios() {
    std::vector<Scenario> all;
    // The groups are called for each of the two instantiations, before a test runs and so before a
    // rig is loaded. A group may thus use the names of objects, but not their identifiers.
    for (const auto group : {lifeScenarios, readingScenarios, actionScenarios, writingScenarios,
                             creationScenarios, eventScenarios}) {
        std::ranges::move(group(), std::back_inserter(all));
    }
    return all;
}

class FaultSweep : public testing::TestWithParam<Scenario> {
protected:
    static void run(Fault::Kind kind, Framework framework = Framework::kLists) {
        const std::size_t faults = sweep(GetParam(), kind, framework);
        RecordProperty("faults", static_cast<int>(faults));
        // A sweep in which nothing failed has shown nothing about faults. That is accepted for a
        // scenario not marked as writing, which may come across no point that can fail.
        EXPECT_TRUE(faults > 0 || !GetParam().writes) << "no fault has struck";
    }
};

TEST_P(FaultSweep, SurvivesAnyOneAllocationFailing) {
    run(Fault::Kind::kOneAllocation);
}

TEST_P(FaultSweep, SurvivesMemoryRunningOutAtAnyPoint) {
    run(Fault::Kind::kAllLaterAllocations);
}

TEST_P(FaultSweep, SurvivesAnyOneCallFailing) {
    run(Fault::Kind::kOneCall);
}

/// The same for a framework that never lists, and reads each item by the identifier that it keeps.
class FaultSweepByIdentifier : public FaultSweep {};

TEST_P(FaultSweepByIdentifier, SurvivesAnyOneAllocationFailing) {
    run(Fault::Kind::kOneAllocation, Framework::kKeepsIdentifiers);
}

TEST_P(FaultSweepByIdentifier, SurvivesMemoryRunningOutAtAnyPoint) {
    run(Fault::Kind::kAllLaterAllocations, Framework::kKeepsIdentifiers);
}

TEST_P(FaultSweepByIdentifier, SurvivesAnyOneCallFailing) {
    run(Fault::Kind::kOneCall, Framework::kKeepsIdentifiers);
}

// The prefix is empty, so a test's name begins with FaultSweep and ends with the scenario as
// printed. GoogleTest takes letters, digits and underscores in that last part and wants no name
// twice, which binds the scenario names and the items of `labItems`.
INSTANTIATE_TEST_SUITE_P(, FaultSweep, testing::ValuesIn(allScenarios()), testing::PrintToStringParamName());
// Parameters are not inherited with the fixture, so this suite needs its own instantiation. With
// three tests in each suite, a scenario is swept six times.
INSTANTIATE_TEST_SUITE_P(, FaultSweepByIdentifier, testing::ValuesIn(allScenarios()),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace host
