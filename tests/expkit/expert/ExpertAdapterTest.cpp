// The adapter is called here as a client without our headers would: by position, slot and bare number.
#include <array>
#include <cstring>
#include <future>

#include <gmock/gmock.h>

#include "expkit/com/BStr.h"
#include "expkit/expert/CreateExpert.h"
#include "qz/cpx/Guid.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "tests/expkit/expert/Fakes.h"
#include "tools/host/BinaryImage.h"

#ifndef _WIN32
#include "standin/win32/Waits.h"
#endif

namespace expkit::test {
namespace {

using testing::IsEmpty;
using Result = std::uint32_t;

constexpr Result kPointer = 0x80004003;
constexpr Result kUnexpected = 0x8000FFFF;
constexpr Result kNoMemory = 0x8007000E;

template <class... Arguments>
Result callSlot(void* object, std::size_t slot, Arguments... arguments) {
    using Method = HRESULT(STDMETHODCALLTYPE*)(void*, Arguments...);
    const Method* table = nullptr;
    std::memcpy(&table, object, sizeof table);
    return static_cast<Result>(table[slot](object, arguments...));
}

struct BagCollection : standin::com::Object<IqvSysPropertyBagCollection> {
    HRESULT STDMETHODCALLTYPE GetCount(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAt(ULONG, IqvSysPropertyBag**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Add(IqvSysPropertyBag* bag) override {
        const standin::TestWork exempt;
        names.push_back(PropertyBagHandle::from(bag).get(kName));
        return S_OK;
    }

    Names names;
};

/// Every kind of output that a method has.
struct Outputs {
    /// What the call produced, in one line.
    std::wstring describe() const {
        std::wstring all = toWString(text);
        if (id.Data1 != 0) all += qz::cpx::guidToWString(id);
        if (number != 0) all += L" #" + std::to_wstring(number);
        if (progress != 0) all += L" %" + std::to_wstring(progress);
        if (bag) all += L" bag:" + PropertyBagHandle::from(bag.get()).get(kName);
        for (const ItemId& name : names ? namesIn(*names.get()) : bags->names) all += L" " + name;
        for (TagIterator tag(tags); tag != TagIterator(); ++tag) all += L" tag:" + std::to_wstring(*tag);
        return all;
    }

    GUID id{};
    CqzBStr text;
    ULONG number = 0;
    LONG progress = 0;
    ComPtr<IqvSysPropertyBag> bag;
    ComPtr<IqvSysEnumStringList> names;
    ComPtr<IqvSysEnumPropertyTag> tags;
    standin::com::Ptr<BagCollection> bags = standin::com::make<BagCollection>();
};

/// The arguments of one call. Each pointer that is marked as required is counted, and one may be left out.
struct Arguments : Outputs {
    template <class T>
    T* required(T* pointer) {
        return ++requiredCount == omitted ? nullptr : pointer;
    }

    int requiredCount = 0;
    int omitted = 0;
};

struct Method {
    const char* name;
    std::function<Result(Arguments&)> call;
    Lines journal;         ///< What the expert is asked.
    std::wstring outputs;  ///< What the caller gets.
    Result withoutDriver;
    bool irreversible = false;
};

class Adapter : public testing::Test {
protected:
    Adapter() {
        script_.message = L"said";
        script_.tags = {9, 4};
        script_.otherItem = L"other";
        request_.set(kName, L"unmodified");
        request_.clearModified();
        request_.set(kTemperature, 1);
        EXPECT_EQ((createExpert<FakeExpert, FakeInfo>(object_.out())), S_OK);
    }

    /// Holds no reference of its own.
    void* interfaceOf(const wchar_t* iid) {
        void* found = nullptr;
        const GUID guid = qz::cpx::Guid::fromString(std::wstring_view(iid));
        if (callSlot(object_.get(), 0, &guid, &found) == 0) object_->Release();
        return found;
    }

    template <class... Values>
    Result call(std::size_t position, std::size_t slot, Values... values) {
        static constexpr std::array kPositions{
            L"{A8D97CB7-BA52-43F6-ABFF-417631C6727A}", L"{C20E7758-0346-431A-A411-BF7C1E736A60}",
            L"{E4B7D7F0-FFE3-4FA6-B215-935D2A27B243}", L"{1AC3D864-B9C4-41EB-AC70-649FD825D14D}",
            L"{56493845-09CC-471C-BA01-DA8152FB957C}", L"{D1740B5F-2210-4F24-B70A-742B2F069D1E}"};
        return callSlot(interfaceOf(kPositions.at(position)), slot, values...);
    }

    Result initialize() { return call(0, 7); }
    Result uninitialize() { return call(0, 8); }
    Result reset(ULONG mode, BSTR* text) { return call(2, 4, L"a", mode, text); }

    Result readTags(std::vector<ULONG> tags, BOOL asynchronous, Outputs& out) {
        const auto count = static_cast<ULONG>(tags.size());
        tags.push_back(0);
        return call(0, 12, L"a", count, tags.data(), asynchronous, out.bag.out());
    }

    /// Every method that reaches the expert.
    std::vector<Method> methods();

    Driver driver_;
    Script& script_ = driver_.script;
    PropertyBagHandle request_ = PropertyBagHandle::create();
    standin::com::Ptr<host::BinaryImage> image_ =
        standin::com::make<host::BinaryImage>(std::vector<std::uint8_t>(3));
    standin::com::Ptr<FakeSink> sink_ = standin::com::make<FakeSink>();
    ComPtr<IUnknown> object_;
};

std::vector<Method> Adapter::methods() {
    constexpr Result kNoItem = 0x80040375;
    constexpr Result kNotImplemented = 0x80004001;
    constexpr bool kIrreversible = true;
    static constexpr ULONG kTag = 0x2000;
    IqvSysPropertyBag* const bag = request_.bag().get();
    // clang-format off
    return {
        {"GetExpertId", [this](Arguments& a) { return call(0, 3, a.required(&a.id)); },
         {}, L"{0000FA4E-0001-0002-0000-000000000000}", 0},
        {"GetDisplayName", [this](Arguments& a) { return call(0, 4, a.required(a.text.out())); },
         {}, L"Display", 0},
        {"GetVersionString", [this](Arguments& a) { return call(0, 5, a.required(a.text.out())); },
         {}, L"1.2", 0},
        {"GetShortName", [this](Arguments& a) { return call(0, 6, a.required(a.text.out())); },
         {}, L"short", 0},
        {"GetAllItemProperties", [this](Arguments& a) { return call(0, 9, a.required(a.bags.get())); },
         {}, L" a b", 1},
        {"EnumItemNames", [this](Arguments& a) { return call(0, 10, a.required(a.names.out())); },
         {L"list"}, L" a b", 1, kIrreversible},
        {"GetItemProperties", [this](Arguments& a) {
             return call(0, 11, a.required(L"a"), a.required(a.bag.out())); },
         {}, L" bag:a", kNoItem},
        {"GetItemPropertiesForTags", [this](Arguments& a) {
             return call(0, 12, a.required(L"a"), 1, a.required(&kTag), 0, a.required(a.bag.out())); },
         {L"a refresh", L"a update 2000"}, L" bag:a", kNoItem},
        {"SetLanguage", [this](Arguments&) { return call(0, 13, 1031); },
         {L"a language 1031", L"b language 1031"}, L"", 0},
        {"RenameItem", [this](Arguments& a) {
             return call(0, 14, a.required(L"a"), a.required(L"new"), 5, a.required(&a.number),
                         a.required(a.text.out())); },
         {L"a rename new 5"}, L"other #1", kNoItem, kIrreversible},
        {"ValidateItemProperties", [this, bag](Arguments& a) {
             return call(0, 15, a.required(L"a"), a.required(bag), a.required(a.tags.out()), a.text.out()); },
         {L"a validate 2000"}, L"said tag:4 tag:9", kNoItem},
        {"ApplyItemProperties", [this, bag](Arguments& a) {
             return call(0, 16, a.required(L"a"), bag, a.required(&a.number)); },
         {L"a apply 2000 0"}, L" #1", kNoItem},
        {"EnumItemDynamicTags", [this](Arguments& a) {
             return call(0, 17, a.required(L"a"), a.required(a.tags.out())); },
         {L"a dynamicTags"}, L" tag:4 tag:9", kNoItem},
        {"SelfTest", [this](Arguments& a) { return call(2, 3, a.required(L"a"), 5); },
         {L"a selfTest 5"}, L"", kNoItem},
        {"Reset", [this](Arguments& a) { return call(2, 4, a.required(L"a"), 5, a.text.out()); },
         {L"a reset 5"}, L"said", kNoItem},
        {"SelfCalibrate", [this](Arguments& a) { return call(2, 5, a.required(L"a"), a.text.out()); },
         {L"a selfCalibrate"}, L"said", kNoItem},
        {"SelfTestEx", [this](Arguments& a) {
             return call(2, 6, a.required(L"a"), 5, &a.number, a.text.out()); },
         {L"a selfTest 5"}, L"said #1", kNoItem},
        {"ValidateCreateItem", [this, bag](Arguments& a) {
             return call(3, 3, a.required(bag), a.required(a.tags.out()), a.text.out()); },
         {L"validateCreate 2000"}, L"said tag:4 tag:9", kNotImplemented},
        {"CreateItem", [this, bag](Arguments& a) {
             return call(3, 4, a.required(bag), a.text.out(), a.required(a.bag.out())); },
         {L"create 2000"}, L"said bag:b", kNotImplemented, kIrreversible},
        {"DeleteItem", [this](Arguments& a) {
             return call(3, 5, a.required(L"a"), -1, &a.number, a.text.out()); },
         {L"a delete -1"}, L"said #1", kNotImplemented, kIrreversible},
        {"BeginFirmwareSession", [this](Arguments& a) {
             return call(4, 3, a.required(L"a"), 256, 5, a.required(a.text.out())); },
         {L"a begin 1 5"}, L"42", kNoItem},
        {"WriteFirmwareImage", [this](Arguments& a) {
             return call(4, 4, a.required(L"a"), a.required(L"42"), 256, a.required(L"file"),
                         a.required(image_.get())); },
         {L"a write 42 1 file 3"}, L"", kNoItem},
        {"FirmwareSessionOperation", [this](Arguments& a) {
             return call(4, 5, a.required(L"a"), a.required(L"42"), 0, a.required(L"text")); },
         {L"a operate 42 0 text"}, L"", kNoItem},
        {"EndFirmwareSession", [this](Arguments& a) { return call(4, 6, a.required(L"a"), a.required(L"42")); },
         {L"a end 42"}, L"", kNoItem},
        {"QueryFirmwareManager", [this](Arguments& a) {
             return call(4, 7, a.required(L"a"), a.required(&a.number), &a.progress, a.text.out()); },
         {L"a query 0 -1"}, L"said #2 %50", kNoItem},
        {"GetItemExportTags", [this](Arguments& a) {
             return call(5, 3, a.required(L"a"), a.required(a.tags.out())); },
         {L"a exportTags"}, L" tag:4 tag:9", kNoItem},
        {"ImportItem", [this, bag](Arguments& a) {
             return call(5, 4, bag, a.required(a.text.out()), a.required(a.names.out()),
                         a.required(&a.number)); },
         {L"import 2000"}, L"said #7 imported", kNotImplemented},
        {"ApplyItemPropertiesEx", [this, bag](Arguments& a) {
             return call(5, 5, a.required(L"a"), bag, a.required(&a.number), a.text.out()); },
         {L"a apply 2000 0"}, L"said #1", kNoItem, kIrreversible},
    };
    // clang-format on
}

TEST_F(Adapter, EachChainOfInterfacesSharesOnePointer) {
    for (const wchar_t* iid :
         {L"{00000000-0000-0000-C000-000000000046}", L"{9C257614-172D-4D5D-81BB-3D4F72BD30A4}",
          L"{B259235B-6978-4402-8910-E19E1295F326}", L"{CF3357AD-3023-4121-A60E-2FF9B3A87BEE}",
          L"{A8D97CB7-BA52-43F6-ABFF-417631C6727A}"}) {
        EXPECT_EQ(interfaceOf(iid), object_.get());
    }
    EXPECT_EQ(interfaceOf(L"{8862BB0E-7B94-4E93-82EE-B6CF158A6518}"),
              interfaceOf(L"{E4B7D7F0-FFE3-4FA6-B215-935D2A27B243}"));
    EXPECT_EQ(interfaceOf(L"{9F3973B1-2DAD-4ED7-98E5-DF0BDA39414C}"), nullptr);
    EXPECT_EQ(referencesOf(object_.get()), 1U);
    EXPECT_EQ(driver_.expertsAlive, 0);
    EXPECT_EQ((createExpert<FakeExpert, FakeInfo>(nullptr)), E_POINTER);
}

TEST_F(Adapter, EverySlotReachesItsOperationAndRefusesEachMissingPointer) {
    ASSERT_EQ(initialize(), 0U);
    for (const Method& method : methods()) {
        SCOPED_TRACE(method.name);
        Arguments complete;
        EXPECT_EQ(method.call(complete), 0U);
        EXPECT_EQ(script_.journal.take(), method.journal);
        EXPECT_EQ(complete.describe(), method.outputs);

        for (int omitted = 1; omitted <= complete.requiredCount; ++omitted) {
            Arguments incomplete;
            incomplete.omitted = omitted;
            EXPECT_EQ(method.call(incomplete), kPointer) << "pointer " << omitted;
            EXPECT_THAT(script_.journal.take(), IsEmpty());
        }
    }
    EXPECT_EQ(referencesOf(request_.bag().get()), 1U);
    EXPECT_EQ(referencesOf(image_.get()), 1U);
}

TEST_F(Adapter, WithoutTheDriverItKnowsItselfAndNoItem) {
    driver_.available = false;
    ASSERT_EQ(initialize(), 0U);
    for (const Method& method : methods()) {
        SCOPED_TRACE(method.name);
        Arguments arguments;
        EXPECT_EQ(method.call(arguments), method.withoutDriver);
        if (method.withoutDriver == 0) {
            EXPECT_EQ(arguments.describe(), method.outputs);
        }
    }
    auto* untouched = reinterpret_cast<IqvSysEnumStringList*>(this);
    EXPECT_EQ(call(0, 10, &untouched), 1U);
    EXPECT_EQ(static_cast<void*>(untouched), this);
}

TEST_F(Adapter, CallsBeforeInitializeAndAfterUninitializeAreUnexpected) {
    for (int round = 0; round < 2; ++round) {
        for (const Method& method : methods()) {
            Arguments arguments;
            EXPECT_EQ(method.call(arguments), kUnexpected) << method.name;
        }
        EXPECT_EQ(initialize(), 0U);
        EXPECT_EQ(initialize(), 0U);
        EXPECT_EQ(driver_.expertsAlive, 1);
        EXPECT_EQ(uninitialize(), 0U);
        EXPECT_EQ(driver_.expertsAlive, 0);
    }
}

TEST_F(Adapter, LackOfMemoryLeavesNoHalfResultAndNeverDeniesWhatWasDone) {
    ASSERT_EQ(initialize(), 0U);
    for (const Method& method : methods()) {
        for (std::size_t nth = 1;; ++nth) {
            Arguments arguments;
            Result result = 0;
            {
                const standin::AllocationFault fault(nth);
                result = method.call(arguments);
                if (!fault.fired()) break;
            }
            SCOPED_TRACE(method.name + (" at allocation " + std::to_string(nth)));
            const Lines done = script_.journal.take();
            if (result == 0) continue;
            EXPECT_EQ(result, kNoMemory);
            EXPECT_FALSE(arguments.bag || arguments.names || arguments.tags);
            EXPECT_FALSE(method.irreversible && !done.empty());
            EXPECT_NE(done, Lines{L"a begin 1 5"}) << "a session was left open";
        }
        script_.journal.take();
    }
}

TEST_F(Adapter, AnExceptionBecomesAnHResultAndOnlyATranslatedOneHasAText) {
    const struct {
        std::function<void()> raise;
        Result result;
        const wchar_t* text;
    } cases[] = {
        {[] { throw DriverError{E_ABORT}; }, 0x80004004, L"translated"},
        {[] { throw DriverError{S_FALSE}; }, 1, L"translated"},
        {[] { throw ValidationValueException(); }, 0x8004037F, nullptr},
        {[] { throw std::bad_alloc(); }, kNoMemory, nullptr},
        {[] { throw std::runtime_error("no"); }, 0x80004005, nullptr},
        {[] { throw E_INVALIDARG; }, 0x80070057, nullptr},
        {[] { throw 'x'; }, 0x80004005, nullptr},
    };
    ASSERT_EQ(initialize(), 0U);
    for (const auto& [raise, result, text] : cases) {
        script_.outcome = raise;
        Outputs out;
        EXPECT_EQ(call(2, 5, L"a", out.text.out()), result);
        EXPECT_STREQ(out.text.get(), text);
        EXPECT_EQ(call(2, 5, L"a", nullptr), result);

        EXPECT_EQ(call(0, 14, L"a", L"new", 0, &out.number, out.text.out()), result);
        EXPECT_EQ(out.text.get(), nullptr) << "an error text passed for the name of an item";
    }
}

TEST_F(Adapter, ARefusedResetIsRepeatedInTheDefaultMode) {
    ASSERT_EQ(initialize(), 0U);
    const std::function<void()> refusals[] = {[] { throw InvalidModeException(); },
                                              [] { throw static_cast<HRESULT>(0x80040376); }};
    for (const auto& refuse : refusals) {
        script_.outcome = [&, first = true]() mutable {
            if (std::exchange(first, false)) refuse();
        };
        EXPECT_EQ(reset(3, nullptr), 0x00040370U);
        EXPECT_EQ(script_.journal.take(), (Lines{L"a reset 3", L"a reset 0"}));

        script_.outcome = refuse;
        EXPECT_EQ(reset(0, nullptr), 0x80040376);
        EXPECT_EQ(script_.journal.take(), (Lines{L"a reset 0"}));
    }
}

TEST_F(Adapter, AFailedResetHandsOutExactlyOneText) {
    ASSERT_EQ(initialize(), 0U);
    ASSERT_EQ(reset(0, nullptr), 0U);
    script_.journal.take();
    script_.outcome = [] { throw DriverError{E_ABORT}; };
    for (const auto& [message, expected] : {std::pair{L"", L"translated"}, std::pair{L"said", L"said"}}) {
        script_.message = message;
        const standin::AllocationWatch watch;
        {
            CqzBStr text;
            EXPECT_EQ(reset(3, text.out()), 0x80004004);
            EXPECT_STREQ(text.get(), expected);
        }
        EXPECT_EQ(watch.totals().liveBlocks, 0U);
        EXPECT_EQ(script_.journal.take(), (Lines{L"a reset 3"}));
    }
}

TEST_F(Adapter, ARequestForTagsSaysHowManyOfThemTheBagHolds) {
    ASSERT_EQ(initialize(), 0U);
    const std::pair<std::vector<ULONG>, Result> cases[] = {
        {{}, 0}, {{0x1000, 0x2000}, 0}, {{0x9000, 0x1000}, 1}, {{0x9000, 0x8000}, 0x80040371}};
    Outputs out;
    for (const auto& [tags, result] : cases) {
        EXPECT_EQ(readTags(tags, FALSE, out), result);
        EXPECT_EQ(out.describe(), L" bag:a");
    }
    EXPECT_EQ(readTags({0x2000}, TRUE, out), 0x80040377);
    EXPECT_FALSE(out.bag);
}

TEST_F(Adapter, NoTagsMeanNoEnumeratorButStillAText) {
    ASSERT_EQ(initialize(), 0U);
    script_.tags.clear();
    CqzBStr text;
    void* enumerator = this;
    EXPECT_EQ(call(0, 15, L"a", request_.bag().get(), &enumerator, text.out()), 1U);
    EXPECT_EQ(enumerator, nullptr);
    EXPECT_STREQ(text.get(), L"said");
}

TEST_F(Adapter, AForeignOrNullBagIsUnexpected) {
    ASSERT_EQ(initialize(), 0U);
    for (IUnknown* bag : std::array<IUnknown*, 2>{image_.get(), nullptr}) {
        Outputs out;
        EXPECT_EQ(call(5, 5, L"a", bag, &out.number, out.text.out()), kUnexpected);
        EXPECT_EQ(call(5, 4, bag, out.text.out(), out.names.out(), &out.number), kUnexpected);
    }
    EXPECT_THAT(script_.journal.take(), IsEmpty());
}

TEST_F(Adapter, ASinkMayCallBackWhileTheExpertIsReplacedOrTakenDown) {
    void* const expert = object_.get();
    const std::function<void()> endings[] = {[&] { initialize(), uninitialize(); }, [&] { uninitialize(); },
                                             [&] { object_.reset(); }};
    for (const auto& end : endings) {
        std::promise<void> notified;
        sink_->action = [&, first = true]() mutable {
            if (std::exchange(first, false)) notified.set_value();
            Outputs out;
            EXPECT_EQ(callSlot(expert, 11, L"a", out.bag.out()), 0U);
        };
        ASSERT_EQ(initialize(), 0U);
        EXPECT_EQ(call(1, 3, sink_.get()), 0U);
        Outputs out;
        for (int i = 0; i < 100; ++i) readTags({0x2000}, TRUE, out);
        notified.get_future().wait();

        end();
        EXPECT_EQ(driver_.expertsAlive, 0);
        EXPECT_EQ(referencesOf(sink_.get()), 1U);
        EXPECT_EQ(sink_->context, expert);
        EXPECT_EQ(sink_->received.at(0), (Notification{3, {L"a"}}));
    }
}

// Only our own Win32 layer lets a test see a thread wait.
#ifndef _WIN32
// A sink calls back, and the expert that it reached tells its items of a language, while a second start
// builds the next expert. The items are held until that start either waits for the sink, or has gone on to
// destroy the expert in use, lock and all, and waits for its workers.
TEST_F(Adapter, ASinkThatCallsBackKeepsTheExpertItReachedUntilItReturns) {
    void* const expert = object_.get();
    ASSERT_EQ(initialize(), 0U);
    EXPECT_EQ(call(1, 3, sink_.get()), 0U);

    std::promise<void> telling, waiting;
    const std::shared_future<void> startWaits = waiting.get_future().share();
    std::atomic<bool> calledBack = false, held = false, letGo = false;
    sink_->action = [&] {
        if (calledBack.exchange(true)) return;
        EXPECT_EQ(callSlot(expert, 13, 1031), 0U);
    };
    script_.outcome = [&] {
        if (!calledBack || held.exchange(true)) return;
        telling.set_value();
        startWaits.wait();
    };
    const DWORD starter = GetCurrentThreadId();
    const auto release = [&] {
        if (GetCurrentThreadId() == starter && held && !letGo.exchange(true)) waiting.set_value();
    };
    const standin::CallHook contended("EnterCriticalSection", release);
    const standin::CallHook wait("WaitForSingleObject", [&] {
        if (standin::win32::requestedWait() == INFINITE) release();
    });

    Outputs out;
    EXPECT_EQ(readTags({0x2000}, TRUE, out), 0x80040377);
    telling.get_future().wait();
    EXPECT_EQ(initialize(), 0U);
    EXPECT_EQ(driver_.expertsAlive, 1);
    EXPECT_EQ(uninitialize(), 0U);
    EXPECT_EQ(script_.journal.take(),
              (Lines{L"a refresh", L"a update 2000", L"a language 1031", L"b language 1031"}));
}
#endif

}  // namespace
}  // namespace expkit::test
