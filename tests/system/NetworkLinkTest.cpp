// A network device: the addresses that the storage records, and the settings on its own system.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "standin/qzcfghub/RemoteSystems.h"
#include "tests/system/LinkTest.h"

namespace host {
namespace {

using standin::CallFault, standin::CallHook;
using testing::ElementsAre, testing::HasSubstr;
namespace rig = standin::rig;

// Runs the expert against simulated remote systems and checks what a network device publishes,
// which settings it takes and what it answers when its system refuses. A test starts the lab,
// changes either the storage through rig or the systems through standin, and then reads or writes
// property bags by tag. Tags of array values carry the index in their low digits, so kGateway is
// the gateway of the first interface and kGateway + 1 that of the second. Since stored and remote
// values change separately, a test can tell a fresh read from a value kept from before.
constexpr std::uint32_t kHostName = 0x1025000;
constexpr std::uint32_t kDomain = 0x103C000;
constexpr std::uint32_t kComment = 0x103D000;
constexpr std::uint32_t kAddressCount = 0x102B000;
constexpr std::uint32_t kAddress = 0x102C000;
constexpr std::uint32_t kMacAddress = 0x1033000;
constexpr std::uint32_t kInterfaceCount = 0x2027000;
constexpr std::uint32_t kInterfaceName = 0x2028000;
constexpr std::uint32_t kGateway = 0x2031000;

class NetworkLink : public LinkTest {
protected:
    // Starts from the item's current bag, so the request carries all its properties while the
    // changes are laid over them.
    Bag edited(std::string_view name, const Properties& changes) { return read(name).with(changes); }

    /// NetChassis's system is the one that is changed.
    static void changeSystem(auto&& change) {
        // Works on a copy, which takes effect only when it is set again below. Earlier changes to
        // the system stay in it, so successive calls in one test add up.
        standin::RemoteSystem system = standin::remoteSystem(L"192.0.2.10").value();
        change(system);
        // This replaces the whole list, so after the call this system is the only one that can be
        // reached.
        standin::setRemoteSystems({std::move(system)});
    }
};

TEST_F(NetworkLink, TheStoredAddressesArePublishedAsFarAsTheyAreKnown) {
    startLab();
    expectPublished("NetChassis",
                    {{kAddressCount, 2}, {kAddress, L"192.0.2.10"}, {kAddress + 1, L"198.51.100.10"}});
    expectPublished("NetChassis", {{kMacAddress, L"02:00:5E:10:00:01"}});
    expectPublished("OldNet", {{kHostName, L"tern-roof"}, {kMacAddress, L"02:00:5E:10:00:03"}});

    for (const char* name : {"NetChassis", "OldNet"}) {
        rig::edit(
            name,
            R"({"attributes": {"address": null, "secondAddress": "198.51.100.10", "macAddress": "00:00:00:00:00:00"}})");
        expectPublished(name, {{kAddressCount, 1}, {kAddress, L"198.51.100.10"}, {kMacAddress, L""}});
    }
    // OldNet publishes a host name from the storage, yet a change to it is not taken as a setting.
    EXPECT_THAT(validate("OldNet", edited("OldNet", {{kHostName, L"other"}})), Answers(S_FALSE));
}

TEST_F(NetworkLink, EachVariantOfInterfacePublishesItsOwnFields) {
    // Each interface is also given fields of the other variant: a network name and signal quality
    // for eth0, speeds for wlan0. None of these may show up in the table below.
    startLab(R"({"remoteSystems": {"NetChassis": {"interfaces": {
        "eth0": {"wantedSpeed": 100, "speeds": 15, "packetDetection": 4, "networkName": "stray", "signalQuality": 9},
        "wlan0": {"wantedSpeed": 1, "speeds": 1, "speed": 1}}}}})");
    expectPublished("NetChassis",
                    {{0x1034000, true}, {0x1071000, true}, {0x1038000, true}, {0x203B000, false}});
    expectPublished("NetChassis", {{0x1039000, 2}, {0x103A000, 0U}, {0x103A001, 2U}, {kInterfaceCount, 2U}});
    expectPublished("NetChassis",
                    {{kHostName, L"rookery-bay"}, {kDomain, L"lab.example"}, {kComment, L"Test bay 3"}});

    // One row per field, in the order of the tags, with eth0 on the left and wlan0 on the right. A
    // field that belongs to the other variant is published as 0 or an empty text, not left out.
    const std::vector<std::pair<PropertyValue, PropertyValue>> fields{
        {L"eth0", L"wlan0"},
        {1U, 2U},
        {2U, 2U},
        {3U, 3U},
        {L"02:00:5E:10:00:01", L"02:00:5E:10:00:11"},
        {1U, 2U},
        {7U, 7U},
        {L"192.0.2.10", L"198.51.100.10"},
        {L"255.255.255.0", L"255.255.255.0"},
        {L"192.0.2.1", L"198.51.100.1"},
        {L"192.0.2.2", L"198.51.100.2"},
        {1000U, 0U},
        {4U, 0U},
        {0U, 80U},
        {L"", L"lab-air"},
        {100U, 0U},
        {15U, 0U},
        {true, false},
        {false, true},
    };
    std::uint32_t tag = kInterfaceName;
    for (const auto& [wired, wireless] : fields) {
        expectPublished("NetChassis", {{tag, wired}, {tag + 1, wireless}});
        // Neighbouring fields lie 0x1000 apart, so the order of the rows matters: the tenth row is
        // checked at 0x2028000 + 9 * 0x1000 = 0x2031000, which is kGateway.
        tag += 0x1000;
    }
}

// A simulated device and a lab with the other backing store fail for different reasons, so each
// case has its own refusal code. In both, the host name is published empty, while the domain, the
// comment and the interfaces are not published at all.
TEST_F(NetworkLink, ADeviceWithNoSystemToAskOffersNoSettingsAndTakesNone) {
    const std::pair<const char*, HRESULT> cases[]{
        {R"({"objects": {"NetChassis": {"simulated": true}}})", QVSYS_E_ITEM_SIMULATED},
        {R"({"backingStoreType": 2})", E_UNEXPECTED},
    };
    for (const auto& [patch, refusal] : cases) {
        startLab(patch);
        expectPublished("NetChassis", {{0x1034000, false}, {0x1071000, false}, {kHostName, L""}});
        expectNotPublished("NetChassis", {0x1038000, 0x1039000, kDomain, kComment, kInterfaceCount});
        expectRefused("NetChassis", edited("NetChassis", {{kHostName, L"other"}}), refusal);
        // Each case needs a lab of its own, so this one ends before the next starts.
        stop();
    }
}

TEST_F(NetworkLink, ASystemThatGivesNoDomainClearsTheOneShownBefore) {
    startLab(R"({"remoteSystems": {"Bare": {"addresses": ["203.0.113.5"], "host": {"hostName": "bare"}}}})");
    expectPublished("NetChassis", {{kHostName, L"rookery-bay"}, {kDomain, L"lab.example"}});
    // Moves the device to the address of Bare, which gives a host name and nothing more. Values
    // that the new system lacks must become empty; otherwise lab.example would stay on show for a
    // system that never gave it.
    rig::edit("NetChassis", R"({"attributes": {"address": "203.0.113.5", "secondAddress": null}})");
    expectPublished("NetChassis", {{kHostName, L"bare"}, {kDomain, L""}, {kComment, L""}});
}

TEST_F(NetworkLink, OnlyWhatIsRequestedIsReadFromTheSystem) {
    startLab();
    // Counts the queries that reach a remote system from here on.
    const CallHook queries("GetPropertyBags");
    const auto ask = [&](std::uint32_t tag) {
        return expert().propertiesForTags(id("NetChassis"), {tag}).orThrow();
    };
    ask(kMacAddress);
    ask(0x1024000);
    // Neither of these two tags needs the remote system, so asking for them must not cost a query.
    EXPECT_EQ(queries.count(), 0U);

    // Asking for one interface value brings in the interfaces as a group, but not the names of the
    // system, which is why the host name is still empty here.
    const Bag interfaces = ask(kGateway + 1);
    EXPECT_EQ(interfaces.get<std::uint32_t>(kInterfaceCount), 2U);
    EXPECT_EQ(interfaces.get<std::wstring>(kHostName), L"");
    EXPECT_TRUE(sink().waitFor(Change::kChanged, id("NetChassis")));

    // The interfaces vanish from the system, but the next request asks only for a name. The count
    // of 2 that it still carries shows that the interfaces were not read again.
    changeSystem([](auto& system) { system.interfaces.clear(); });
    const Bag system = ask(kComment);
    EXPECT_EQ(system.get<std::uint32_t>(kInterfaceCount), 2U);
    EXPECT_EQ(system.get<std::wstring>(kHostName), L"rookery-bay");
}

TEST_F(NetworkLink, TheNextAddressIsTriedAndASilentSystemKeepsOnlyItsNames) {
    // The system answers only at the device's second address, so the names and interfaces can
    // arrive only after the first has failed.
    startLab(R"({"remoteSystems": {"NetChassis": {"addresses": ["198.51.100.10"]}}})");
    expectPublished("NetChassis", {{kHostName, L"rookery-bay"}, {kInterfaceCount, 2U}});

    std::vector<standin::RemoteSystem> systems = standin::remoteSystems();
    // Now the first address answers too, but with neither names nor interfaces. The count stays 2,
    // so an empty answer must not end the search before the second address.
    systems.push_back({.addresses = {L"192.0.2.10"}});
    standin::setRemoteSystems(systems);
    expectPublished("NetChassis", {{kInterfaceCount, 2U}});

    // With no system left, the interfaces are dropped, since they may no longer hold, while the
    // last known names are kept.
    standin::setRemoteSystems({});
    expectPublished("NetChassis", {{kHostName, L"rookery-bay"}, {kInterfaceCount, 0U}});
}

TEST_F(NetworkLink, SettingsAreChangedAndReadBackHoweverTheSystemHasToBeAddressed) {
    // Covers the names and one set of interface settings. All the interface tags have index 0, so
    // they go to the first interface.
    const Properties changes{
        {kHostName, L"renamed"}, {kComment, L"Moved"},     {0x202A000, 11U},
        {0x202D000, 12U},        {0x202F000, L"10.0.0.5"}, {0x2030000, L"255.0.0.0"},
        {kGateway, L"10.0.0.1"}, {0x2032000, L"10.0.0.2"}, {0x2034000, 13U},
        {0x2037000, 14U},
    };
    const std::pair<const char*, const char*> cases[]{
        {"NetChassis", ""},
        {"Field1", ""},
        {"NetChassis", R"({"remoteSystems": {"NetChassis": {"refusesResourceTexts": true}}})"},
    };
    for (const auto& [name, patch] : cases) {
        SCOPED_TRACE(patch);
        startLab(patch);
        const Bag request = edited(name, changes);
        // Validation must answer exactly the tags that were modified: a missing one would mean a
        // setting that is silently not handled.
        EXPECT_EQ(validate(name, request).value, request.modifiedTags());
        EXPECT_EQ(expert().apply(id(name), request).orThrow(), 1U);
        expectPublished(name, changes);
        // Applying the same bag a second time finds the values in place and answers 0 instead of
        // 1.
        EXPECT_EQ(expert().apply(id(name), request).orThrow(), 0U);
        stop();
    }
}

// Changes the host name and the gateway of the second interface, then compares the full log of
// bags that the system was handed. All bags are validated before the first is written, and each is
// offered under its path and then under the bare address. That makes 2 passes * 3 bags * 2 texts =
// 12 entries.
TEST_F(NetworkLink, ABagRefusedUnderItsPathIsHandedOverUnderItsHostWithOnlyItsSettingsMarked) {
    startLab(R"({"remoteSystems": {"NetChassis": {"refusesResourceTexts": true}}})");
    const Bag request = edited("NetChassis", {{kHostName, L"renamed"}, {kGateway + 1, L"10.0.0.1"}});
    EXPECT_THAT(write("NetChassis", request), Answers(S_OK));

    using HandOver = std::tuple<bool, std::wstring, Tags>;
    std::vector<HandOver> handed;
    // This is a copy, so it has to be taken after the write to contain the bags handed over.
    const standin::RemoteSystem system = standin::remoteSystem(L"192.0.2.10").value();
    for (const standin::HandedBag& bag : system.handed) {
        handed.emplace_back(bag.validateOnly, std::get<std::wstring>(bag.values.at(0x1000000)), bag.modified);
    }
    std::vector<HandOver> expected;
    for (const bool validateOnly : {true, false}) {
        // Only the bag that owns a changed setting has it marked: the host name on the system and
        // the gateway on wlan0. The bag of eth0 is handed over with nothing marked.
        for (const auto& [path, marked] : {std::pair<std::wstring, Tags>{L"//192.0.2.10/", {0x101F000}},
                                           {L"//192.0.2.10/eth0", {}},
                                           {L"//192.0.2.10/wlan0", {0xD10A000}}}) {
            expected.emplace_back(validateOnly, path, marked);
            expected.emplace_back(validateOnly, L"192.0.2.10", marked);
        }
    }
    EXPECT_EQ(handed, expected);
}

TEST_F(NetworkLink, OnlyWritableSettingsAreHandledAndPassedOn) {
    startLab();
    // Three modified values, of which only the last can be set. The other two are passed over
    // without an error, so the write still succeeds and they read back as before: the domain as
    // lab.example, 0x202B001 as 3 and not 9.
    const Bag request =
        edited("NetChassis", {{kDomain, L"other"}, {0x202B001, 9U}, {kGateway + 1, L"10.0.0.1"}});
    EXPECT_THAT(validate("NetChassis", request).value, ElementsAre(kGateway + 1));
    EXPECT_THAT(write("NetChassis", request), Answers(S_OK));
    expectPublished("NetChassis", {{kDomain, L"lab.example"}, {0x202B001, 3U}});
    expectPublished("NetChassis", {{kGateway, L"192.0.2.1"}, {kGateway + 1, L"10.0.0.1"}});
}

TEST_F(NetworkLink, AnInterfaceIsFoundByItsNameAndOneThatIsNotListedReceivesNothing) {
    startLab();
    const Properties changes{{kInterfaceCount, 1U},
                             {kInterfaceName, L"wlan0"},
                             {kGateway, L"10.0.0.1"},
                             {kGateway + 1, L"10.9.9.9"}};
    EXPECT_THAT(write("NetChassis", edited("NetChassis", changes)), Answers(S_OK));
    expectPublished("NetChassis", {{kGateway, L"192.0.2.1"}, {kGateway + 1, L"10.0.0.1"}});
}

TEST_F(NetworkLink, ANewNameShowsAtOnceAndAChangeOfAddressDoesNotBlankIt) {
    startLab();
    const auto expectCachedNames = [&] {
        // Reads the bag without naming tags.
        const Bag cached = expert().properties(id("NetChassis")).orThrow();
        EXPECT_EQ(cached.get<std::wstring>(kHostName), L"renamed");
        EXPECT_EQ(cached.get<std::wstring>(kComment), L"Moved");
    };
    const Bag renaming = edited("NetChassis", {{kHostName, L"renamed"}, {kComment, L"Moved"}});
    EXPECT_THAT(write("NetChassis", renaming), Answers(S_OK));
    expectCachedNames();

    Bag readdressing = renaming.with({{0x202F000, L"10.0.0.5"}});
    // Takes the names out of the request, so that it changes an address and says nothing about
    // them. A missing name must not be taken for an empty one.
    EXPECT_THAT(write("NetChassis", readdressing.remove(kHostName).remove(kComment)), Answers(S_OK));
    expectCachedNames();
}

TEST_F(NetworkLink, ASystemThatRefusesIsReportedAndNothingChanges) {
    startLab();
    const Bag request = edited("NetChassis", {{kHostName, L"renamed"}});
    expectRefused("NetChassis", request.with({{kHostName, L"two words"}}), QVSYS_E_VALIDATION_VALUE);

    // The path is refused, and the text that the system gives for itself lacks the slash after the
    // host, so no host can be taken from it for the second attempt.
    changeSystem([](auto& system) {
        system.refusesResourceTexts = true;
        system.host[0x1000000] = L"//192.0.2.10";
    });
    expectRefused("NetChassis", request, QVSYS_E_URI_INVALID);

    // This time it is the system that refuses the host; above, the module could not read the text.
    changeSystem([](auto& system) {
        // Brings back the usual text, so the bare address is tried. The path is still refused from
        // the change before, so both ways now fail.
        system.host.erase(0x1000000);
        system.refusesBareAddresses = true;
    });
    expectRefused("NetChassis", request, QVSYS_E_URI_UNAUTHORIZED);

    // A system that answers at the address but holds nothing to change is a different failure from
    // no system at all, which follows.
    standin::setRemoteSystems({{.addresses = {L"192.0.2.10"}}});
    EXPECT_THAT(expectRefused("NetChassis", request, QVSYS_E_ITEM_NOT_PRESENT), HasSubstr(L"-201003"));

    standin::setRemoteSystems({});
    expectRefused("NetChassis", request, QVSYS_E_URI_INVALID);

    standin::setRemoteSystems({{.refusedAddresses = {L"192.0.2.10"}}});
    expectRefused("NetChassis", request, QVSYS_E_URI_UNAUTHORIZED);
    // A read that asks for the name reports the refusal as well, while the bag read without tags
    // keeps the last name known, untouched by the failed renaming.
    EXPECT_THAT(expert().propertiesForTags(id("NetChassis"), {kHostName}), Answers(QVSYS_E_URI_UNAUTHORIZED));
    EXPECT_EQ(expert().properties(id("NetChassis")).orThrow().get<std::wstring>(kHostName), L"rookery-bay");
}

TEST_F(NetworkLink, AListOfRemoteItemsThatBreaksOffFailsTheWholeChange) {
    startLab();
    const Bag request = edited("NetChassis", {{kHostName, L"renamed"}, {kGateway + 1, L"10.0.0.1"}});
    const std::string before = rig::snapshot();

    // Declared before the hook that fills it, so it outlives the hook.
    std::optional<CallFault> fault;
    // Arms the fault only once the query is made, so the third step is counted from there and
    // earlier enumerations do not use it up.
    const CallHook query("GetPropertyBags",
                         [&] { fault.emplace(CallFault::Plan{.call = "Next", .nth = 3}); });
    EXPECT_THAT(expert().apply(id("NetChassis"), request), Answers(E_FAIL));
    // The items listed before the break must not be changed either: it is all or nothing.
    EXPECT_EQ(rig::snapshot(), before);
}

// It is the thread sanitizer that makes this test sure to see a missing lock.
TEST_F(NetworkLink, TheItemIsRefreshedAndPublishedWhileAWorkerReadsItsSystem) {
    startLab();
    const ItemId item = id("NetChassis");
    std::atomic<bool> done = false;
    // Reads without pause while the main thread changes the same item, so that refreshing,
    // publishing and reading overlap.
    std::thread reader([&] {
        while (!done) {
            const Bag bag = expert().propertiesForTags(item, {kMacAddress}).orThrow();
            const auto count = bag.get<std::uint32_t>(kInterfaceCount);
            // A bag must be consistent in itself: if it counts 2 interfaces, the name at index 1
            // has to be there. The test for 0 comes first because the count is unsigned and 0 - 1
            // would wrap.
            EXPECT_TRUE(count == 0 || bag.has(kInterfaceName + count - 1));
        }
    });
    for (int round = 0; round < 50; ++round) {
        const std::wstring text = std::to_wstring(round);
        // Gives the host name and the first interface's gateway the same text, so the last check
        // can tell that both come from the same round.
        changeSystem([&](auto& system) { system.host[0x101F000] = system.interfaces[0][0xD10A000] = text; });
        rig::setAttribute("NetChassis", 10893, "\"10.0.0." + std::to_string(round) + '"');
        // An ASSERT that failed in this loop would return with the reader still joinable, and its
        // destructor would end the process.
        EXPECT_THAT(expert().propertiesForTags(item, {kHostName, kInterfaceCount}, true),
                    Answers(QVSYS_E_REFRESH_PENDING));
        EXPECT_TRUE(sink().waitFor(Change::kChanged, item));
        // Empties the sink, or the next round's wait could be met by a notification of this one.
        sink().take();
    }
    done = true;
    reader.join();
    // The rounds run from 0 to 49, so the last one's text must have won in both places.
    expectPublished("NetChassis", {{kHostName, L"49"}, {kGateway, L"49"}});
}

}  // namespace
}  // namespace host
