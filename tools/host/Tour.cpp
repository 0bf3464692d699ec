#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "qzcfghub/Results.h"
#include "standin/rig/Rig.h"
#include "tools/host/Commands.h"
#include "tools/host/Sink.h"
#include "tools/host/TagNames.h"
#include "tools/host/Text.h"

namespace host {
namespace {

constexpr ULONG kGerman = 0x0407;

constexpr std::uint32_t kRelease = 0;
constexpr std::uint32_t kReserve = 1;
constexpr std::uint32_t kReservedByUs = 7000;
constexpr std::uint32_t kNotReserved = 7001;

constexpr tSSTimeAbsolute kNewYear2040{.seconds = 4'291'833'600};

constexpr std::size_t kMostNamesInALine = 6;

std::string describeCode(HRESULT code) {
    if (code == S_OK) return "done";
    if (code == QVSYS_E_REFRESH_PENDING) return "pending";
    return (FAILED(code) ? "refused with " : "done with ") + standin::com::toHex(static_cast<ULONG>(code));
}

class Tour {
public:
    Tour(const Expert& expert, std::ostream& out) : expert_(expert), out_(out) {
        standin::com::check(expert_.setSink(sink_.get()).code, "SetNotificationHandler");
    }

    ~Tour() { expert_.setSink(nullptr); }

    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    void run() {
        diagnostics();
        names();
        calibration();
        firmware();
        settings();
        network();
        creation();
        plugging();
        language();
        printNotifications();
        out_ << "\nEverything went as expected.\n";
    }

private:
    void diagnostics() {
        const ItemId board = visit("Diagnostics", L"Dev1");
        expect("self-test", expert_.selfTest(board));
        expect("reset", expert_.reset(board));
        expect("read in the background",
               expert_.propertiesForTags(board, {tag("TemperatureSensors[].temperature")}, true),
               QVSYS_E_REFRESH_PENDING);
        await(Change::kChanged, board);
    }

    void names() {
        const ItemId chassis = visit("Names", L"Chassis1");
        expect("rename to Tourist", expert_.rename(chassis, L"Tourist"));
        await(Change::kChanged, chassis);
        verify(chassis, tag("Name"), L"Tourist");
        expect("try a taken name", expert_.write(chassis, {{tag("Name"), L"Dev2"}}), QVSYS_E_NAME_IN_USE);
        change("rename back", chassis, tag("Name"), L"Chassis1");

        const Tags exported = expect("ask what is exported", expert_.exportTags(chassis)).value;
        for (const std::uint32_t each : exported) out_ << "    " << nameOfTag(each) << '\n';
    }

    void calibration() {
        const ItemId board = visit("Calibration", L"Dev1");
        expect("self-calibrate", expert_.selfCalibrate(board));

        Bag request{{tag("ExternalCalibrationDueDate"), kNewYear2040},
                    {tag("CalibrationPassword"), L"a guess"}};
        expect("try a wrong password", expert_.write(board, request), QVSYS_E_PASSWORD_INVALID);
        expect("set the due date", expert_.write(board, request.set(tag("CalibrationPassword"), L"lark")));
        await(Change::kChanged, board);
        verify(board, tag("ExternalCalibrationDueDate"), kNewYear2040);
    }

    void firmware() {
        const ItemId device = visit("Firmware", L"UsbDev");
        // Whatever is done in a session also closes it.
        const auto session = [&] { return expect("begin a session", expert_.beginFirmware(device)).value; };
        expect("write an image", expert_.writeFirmware(device, session(), L"tour.bin", {1, 2, 3, 4}));
        expect("send a text", expert_.firmwareOperation(device, session(), L"2.0.0"));
        expect("end it", expert_.endFirmware(device, session()));
        expect("query the manager", expert_.queryFirmware(device));
    }

    void settings() {
        change("switch an LED", visit("LEDs", L"Dev2"), tag("Leds[].state"), 2U);
        change("set an output", visit("Power-up states", L"Dev1"), tag("AnalogPowerUp[].value"), 1.25);
        change("set a supply", visit("Powered sensors", L"UsbDev"), tag("PoweredSensors[].level"), 4.5);
    }

    void network() {
        const ItemId device = visit("Network", L"Field1");
        expect("reserve", expert_.write(device, {{tag("ReservationCommand"), kReserve}}));
        verify(device, tag("ReservationStatus"), kReservedByUs);
        change("set the host name", device, tag("HostName"), L"tourist");
        expect("release", expert_.write(device, {{tag("ReservationCommand"), kRelease}}));
        verify(device, tag("ReservationStatus"), kNotReserved);
    }

    void creation() {
        heading("Creation");
        const ItemId chassis = create("a simulated chassis", L"Chassis1", {{tag("IsSimulated"), true}});
        const ItemId module =
            create("a module in it", L"Chassis1Mod1", {{tag("ParentName"), chassis}, {tag("Slot"), 1}});
        const ItemId adapter = create("an adapter", L"Adapter1", {{tag("IsSimulated"), true}});
        const ItemId board = create("a simulated board", L"Dev1", {{tag("IsSimulated"), true}});

        expect("connect the two", expert_.write(adapter, {{tag("ParentName"), board}, {tag("Slot"), 0}}));
        await(Change::kChanged, adapter);
        verify(adapter, tag("ParentName"), board);

        for (const ItemId& item : {adapter, board, module, chassis}) {
            // Named first: an item that the framework asks for once it is gone is no longer its own, and no
            // removal is announced of it.
            const std::string name = narrow(nameOf(item));
            expect("delete " + name, expert_.remove(item));
            await(Change::kRemoved, item);
        }
    }

    void plugging() {
        const ItemId device = visit("Behind the module's back", L"UsbDev");
        for (const bool present : {false, true}) {
            printNotifications();
            out_ << "  " << (present ? "plug it in" : "unplug it") << '\n';
            (present ? standin::rig::plug : standin::rig::unplug)(narrow(nameOf(device)));
            await(Change::kChanged, device);
            verify(device, tag("Presence"), present ? 1 : 0);
        }
    }

    /// Comes last, because nearly every item reports a change.
    void language() {
        const ItemId adapter = visit("Language", L"Adapter1");
        verify(adapter, tag("ProductName"), L"QZ Terminal Block");
        expect("speak German", expert_.setLanguage(kGerman));
        verify(adapter, tag("ProductName"), L"QZ Anschlussblock");
        expect("try a taken name", expert_.write(adapter, {{tag("Name"), L"Dev2"}}), QVSYS_E_NAME_IN_USE);
        await(Change::kChanged, adapter);
    }

    void heading(const std::string& title) {
        printNotifications();
        out_ << '\n' << title << '\n';
    }

    ItemId visit(const std::string& title, const std::wstring& name) {
        heading(title + ": " + narrow(name));
        return expert_.find(name);
    }

    template <class Outcome>
    Outcome expect(const std::string& action, Outcome outcome, HRESULT expected = S_OK) {
        out_ << "  " << action << ": " << describeCode(outcome.code);
        out_ << (outcome.text.empty() ? "" : ' ' + describe(outcome.text)) << '\n';
        if (outcome.code != expected) {
            throw std::runtime_error("expected '" + action + "' to be " + describeCode(expected));
        }
        return outcome;
    }

    void verify(const ItemId& item, std::uint32_t tag, const PropertyValue& expected) {
        const PropertyValue value = expert_.read(item).value(tag);
        out_ << "    " << nameOfTag(tag) << " reads " << describe(value) << '\n';
        if (value != expected) throw std::runtime_error("expected to read back " + describe(expected));
    }

    void change(const std::string& action, const ItemId& item, std::uint32_t tag,
                const PropertyValue& value) {
        expect(action, expert_.write(item, expert_.read(item).with({{tag, value}})));
        await(Change::kChanged, item);
        verify(item, tag, value);
    }

    /// A new item of the same product as `model`.
    ItemId create(const std::string& what, const std::wstring& model, Bag request) {
        request.set(tag("ProductClass"), expert_.read(expert_.find(model)).value(tag("ProductClass")));
        expect("validate " + what, expert_.validateCreate(request));
        // The bag hands the new item over, so no addition is announced.
        return expect("create it", expert_.create(request)).value.get<std::wstring>(tag("ItemId"));
    }

    void await(Change change, const ItemId& item) {
        if (!sink_->waitFor(change, item)) {
            throw std::runtime_error(narrow(nameOf(item)) + " was not reported as " + describe(change));
        }
        printNotifications();
    }

    /// What has come since the last call, in one line for each kind of change.
    void printNotifications() {
        std::map<Change, std::set<std::wstring>> reported;
        for (const auto& [change, items] : sink_->take()) {
            for (const ItemId& item : items) reported[change].insert(nameOf(item));
        }
        for (const auto& [change, names] : reported) {
            out_ << "    notified: " << describe(change);
            if (names.size() > kMostNamesInALine) {
                out_ << ' ' << names.size() << " items";
            } else {
                for (const std::wstring& name : names) out_ << ' ' << narrow(name);
            }
            out_ << '\n';
        }
    }

    /// An item that has gone keeps the name that it last had.
    const std::wstring& nameOf(const ItemId& item) {
        std::wstring& name = names_.try_emplace(item, item).first->second;
        if (const Bag bag = expert_.properties(item).value) name = bag.get<std::wstring>(tag("Name"));
        return name;
    }

    const Expert& expert_;
    std::ostream& out_;
    const standin::com::Ptr<Sink> sink_ = standin::com::make<Sink>();
    std::map<ItemId, std::wstring> names_;
};

}  // namespace

void runTour(const Expert& expert, std::ostream& out) {
    out << narrow(expert.displayName().orThrow()) << ' ' << narrow(expert.versionString().orThrow())
        << " serves " << expert.itemIds().orThrow().size() << " items.\n"
        << "Its notifications come on threads of its own, so one may show a step late.\n";
    Tour(expert, out).run();
}

}  // namespace host
