#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "expkit/framework/FrameworkHandle.h"
#include "tests/expkit/Raises.h"
#include "tests/expkit/framework/RecordingFramework.h"

namespace expkit {
namespace {

using Handle = FrameworkHandle<PropertyBagHandle>;
using Names = std::vector<std::wstring>;

/// What the framework library's two exports answer. This program defines them itself.
struct Library {
    test::SlotPtr<RecordingFramework> framework;
    HRESULT instantiating = S_OK;
    HRESULT creatingCollection = S_OK;
    HRESULT adding = S_OK;
};

std::optional<Library> library;

struct Callback final : FrameworkCallback {
    void onNotify(std::uint32_t kind, const Names& names) override { react(kind, names); }
    std::function<void(std::uint32_t, const Names&)> react;
};

class BrokenNames : public IqvSysEnumStringList, public CQZComObjectRootEx<> {
public:
    using Interfaces = InterfaceMap<IqvSysEnumStringList>;

    HRESULT STDMETHODCALLTYPE Next(ULONG, BSTR*, ULONG*) override { return E_ABORT; }
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IqvSysEnumStringList**) override { return E_NOTIMPL; }
};

class FrameworkClient : public testing::Test {
protected:
    struct Operation {
        std::wstring call;     ///< As the framework records it.
        std::wstring outputs;  ///< As `run` leaves them in `outputs()`.
        int line;
        bool explainsFailure;
        std::function<void()> run;
    };

    ~FrameworkClient() override { library.reset(); }

    std::vector<Operation> operations();
    std::vector<Operation> extensionOperations();

    /// Empties the record and the outputs.
    void start() {
        framework_.calls.clear();
        flag_ = false;
        number_ = 0;
        text_.clear();
    }

    std::wstring outputs() const {
        return (flag_ ? L"true " : L"") + (number_ ? std::to_wstring(number_) + L' ' : L"") + text_;
    }

    /// What the framework does with a change: slot 3 of the handler that was registered, with kind 3.
    HRESULT notify(void* context, IqvSysEnumStringList* names) {
        return test::callSlot(framework_.handler.get(), 3, context, ULONG{3}, names);
    }

    void keep(const std::wstring& text) { text_ += text; }
    void keep(const PropertyBagHandle& bag) { keep(bag.get(kBagName)); }
    void keep(const ComPtr<IUnknown>& object) {
        const auto bag = query<IqvSysPropertyBag4>(object.get());
        bag ? keep(PropertyBagHandle(bag)) : keep(L"?");
    }
    template <class T>
    void keep(const std::vector<T>& list) {
        for (const T& element : list) keep(element);
    }

    void import(const Handle::Bags* moreBags, const std::vector<ImportRecord>& records) {
        handle_.importItems(L"a", {bag_, bagNamed(L"2")}, moreBags, 7, records, true, flag_, results_);
    }

    RecordingFramework& framework_ = *library.emplace().framework;
    Handle handle_;
    PropertyBagHandle bag_ = bagNamed(L"bag");
    Callback callback_;

    bool flag_ = false;
    std::uint32_t number_ = 0;
    std::wstring text_;
    Handle::Objects results_;
};

std::vector<FrameworkClient::Operation> FrameworkClient::extensionOperations() {
    Handle& h = handle_;
    return {
        {L"28 bag 1 0", L"true said", 526, true, [&] { h.frameworkCall23(bag_, true, false, flag_, text_); }},
        {L"33 a bag 0", L"said", 543, true, [&] { h.frameworkCall24(L"a", bag_, false, text_); }},
        {L"34 a 7", L"true said", 572, true, [&] { h.frameworkCall25(L"a", 7, flag_, text_); }},
        {L"35 a", L"xy", 583, false, [&] { keep(h.frameworkCall26(L"a")); }},
        {L"4 a 7", L"said", 669, true, [&] { h.frameworkCall28(L"a", 7, text_); }},
    };
}

std::vector<FrameworkClient::Operation> FrameworkClient::operations() {
    Handle& h = handle_;
    std::vector<Operation> all{
        {L"10", L"from10", 202, false, [&] { keep(h.getPropertyBag()); }},
        {L"3 a", L"xy", 217, false, [&] { keep(h.getPropertyBags(L"a")); }},
        {L"4 a 7 bag", L"xy", 234, false, [&] { keep(h.getPropertyBagsFor(L"a", 7, bag_)); }},
        {L"5 a", L"ts", 248, false, [&] { keep(h.getStrings(L"a")); }},
        {L"6 a", L"from6", 274, false, [&] { keep(h.getItemPropertyBag(L"a")); }},
        {L"7 a", L"x?y", 289, false, [&] { keep(h.getObjects(L"a")); }},
        {L"8 a", L"", 316, false, [&] { h.registerNotificationHandler(L"a", callback_); }},
        {L"9 bag 3 6 4 1", L"", 341, false,
         [&] {
             h.requestItemTags(bag_, {6, 5, 4}, true);
         }},
        {L"11 a 7", L"", 349, false, [&] { h.setItemU32(L"a", 7); }},
        {L"12", L"", 355, false, [&] { h.frameworkCall11(); }},
        {L"13 a b 7", L"true saidmore", 371, false,
         [&] {
             std::wstring second;
             h.frameworkCall12(L"a", L"b", 7, flag_, text_, second);
             keep(second);
         }},
        {L"14 bag 1", L"true said", 390, true, [&] { h.applyPropertyBag(bag_, true, flag_, text_); }},
        {L"14 bag 0", L"true said", 390, true, [&] { h.applyPropertyBag(bag_, false, flag_, text_); }},
        {L"15 a b c", L"", 405, false, [&] { h.frameworkCall14(L"a", L"b", L"c"); }},
        {L"16 bag 7", L"said", 413, false, [&] { keep(h.frameworkCall15(bag_, 7)); }},
        {L"17 a 1", L"", 428, false, [&] { h.frameworkCall16(L"a", true); }},
        {L"22 a 1 7", L"said", 441, false, [&] { keep(h.frameworkCall17(L"a", true, 7)); }},
        {L"23 a b 1 c bag", L"", 457, false, [&] { h.frameworkCall18(L"a", L"b", true, L"c", bag_); }},
        {L"24 a b 1 c", L"", 474, false, [&] { h.frameworkCall19(L"a", L"b", true, L"c"); }},
        {L"25 a b", L"", 486, false, [&] { h.frameworkCall20(L"a", L"b"); }},
        {L"26 a 4294967296", L"256 said", 502, true,
         [&] { h.frameworkCall21(L"a", 1ULL << 32, number_, text_); }},
        {L"27 1", L"", 510, false, [&] { h.frameworkCall22(true); }},
    };
    for (Operation& operation : extensionOperations()) all.push_back(std::move(operation));
    return all;
}

TEST_F(FrameworkClient, EachOperationReachesItsMethodAndConvertsWhatComesBack) {
    for (const Operation& operation : operations()) {
        SCOPED_TRACE(operation.line);
        start();
        operation.run();
        EXPECT_EQ(framework_.calls, operation.call);
        EXPECT_EQ(outputs(), operation.outputs);
    }
}

TEST_F(FrameworkClient, AFailureIsThrownAndOnlyAnExplainedOneDeliversOutputs) {
    framework_.result = E_ABORT;
    for (const Operation& operation : operations()) {
        SCOPED_TRACE(operation.line);
        start();
        EXPECT_THAT(operation.run, Raises(0x80004004, "FrameworkHandle", operation.line,
                                          operation.explainsFailure ? "said" : ""));
        EXPECT_EQ(outputs(), operation.explainsFailure ? operation.outputs : L"");
    }
}

TEST_F(FrameworkClient, AMissingExtensionIsNoInterface) {
    framework_.extended = false;
    for (const Operation& operation : extensionOperations()) EXPECT_THAT(operation.run, Raises(0x80004002));
    EXPECT_THAT([&] { import(nullptr, {}); }, Raises(0x80004002));
    EXPECT_EQ(framework_.calls, L"");
}

TEST_F(FrameworkClient, NullOutputsAreEmptyListsAndTextsButNoBag) {
    framework_.fillsOutputs = false;
    EXPECT_TRUE(handle_.getPropertyBags(L"a").empty());
    EXPECT_TRUE(handle_.getStrings(L"a").empty());
    EXPECT_THAT([&] { handle_.getItemPropertyBag(L"a"); }, Raises<UnexpectedException>(0x8000FFFF));

    flag_ = true;
    text_ = L"stale";
    handle_.applyPropertyBag(bag_, false, flag_, text_);
    EXPECT_EQ(outputs(), L"");
}

TEST_F(FrameworkClient, AListThatBreaksOffIsAFailureAndNotAShorterList) {
    framework_.listEnding = E_ABORT;
    EXPECT_THAT([&] { handle_.getPropertyBags(L"a"); }, Raises(0x80004004));
    EXPECT_THAT([&] { handle_.getObjects(L"a"); }, Raises(0x80004004));
    EXPECT_THAT([&] { import(nullptr, {}); }, Raises(0x80004004));

    handle_.registerNotificationHandler(L"a", callback_);
    callback_.react = [](auto&&...) { ADD_FAILURE() << "told of a list that could not be read"; };
    const auto names = makeComObject<BrokenNames>();
    EXPECT_EQ(notify(framework_.context, names.get()), hr(0x80004004));
}

TEST_F(FrameworkClient, ARequestForNoTagsNeverReachesTheFramework) {
    EXPECT_THAT([&] { handle_.requestItemTags(bag_, {}, false); },
                Raises<InvalidArgException>(0x80070057, "FrameworkHandle", 336));
    EXPECT_EQ(framework_.calls, L"");
}

TEST_F(FrameworkClient, TheFlagOfCall24ChoosesANewBagOverTheReturnedOne) {
    EXPECT_EQ(handle_.frameworkCall24(L"a", bag_, false, text_).get(kBagName), L"from33");
    EXPECT_EQ(handle_.frameworkCall24(L"a", bag_, true, text_).get(kBagName), L"from10");
}

TEST_F(FrameworkClient, AnImportPassesItsListsAndReplacesTheResults) {
    const Handle::Bags more{bagNamed(L"more")};
    import(&more, {{L"first", L"", 1}, {L"last", L"", 5}});
    EXPECT_EQ(framework_.calls, L"36 a bag2 more 7 2 last:5 1 0");
    EXPECT_TRUE(flag_);

    framework_.calls.clear();
    import(nullptr, {});
    EXPECT_EQ(framework_.calls, L"36 a bag2 null 7 0 null 1 1");
    keep(results_);
    EXPECT_EQ(outputs(), L"x?y");
}

TEST_F(FrameworkClient, AFailedImportCarriesItsResults) {
    framework_.result = E_ABORT;
    const auto run = [&] { import(nullptr, {}); };
    EXPECT_THAT(run, Raises<ImportException>(0x80004004, "FrameworkHandle", 653));
    keep(results_);
    EXPECT_EQ(outputs(), L"true x?y");
    EXPECT_THAT(run, testing::Throws<ImportException>(
                         testing::Property(&ImportException::getResults, testing::SizeIs(3))));
}

TEST_F(FrameworkClient, NothingIsImportedUnlessEveryBagWasCollected) {
    library->adding = E_OUTOFMEMORY;
    EXPECT_THAT([&] { import(nullptr, {}); }, Raises(0x8007000E, "FrameworkHandle", 699));
    library->creatingCollection = E_ABORT;
    EXPECT_THAT([&] { import(nullptr, {}); }, Raises(0x80004004, "FrameworkHandle", 699));
    EXPECT_EQ(framework_.calls, L"");
}

TEST_F(FrameworkClient, NoFrameworkMeansNoHandle) {
    library->instantiating = E_ABORT;
    EXPECT_THAT([] { Handle(); }, Raises(0x80004004, "FrameworkHandle", 33));
}

TEST_F(FrameworkClient, AllRegistrationsOfAHandleAndItsCopiesShareOneHandler) {
    std::optional<Handle> original(std::in_place);
    original->registerNotificationHandler(L"a", callback_);
    const auto handler = framework_.handler;
    Handle copy = *original;
    original.reset();

    framework_.result = E_ABORT;
    copy.unregisterNotificationHandler(L"a");
    EXPECT_FALSE(framework_.handler);
    EXPECT_EQ(framework_.context, nullptr);

    framework_.result = S_OK;
    copy.registerNotificationHandler(L"b", callback_);
    EXPECT_EQ(framework_.handler.get(), handler.get());
}

TEST_F(FrameworkClient, ANotificationReachesTheCallbackAndNoExceptionComesBack) {
    handle_.registerNotificationHandler(L"a", callback_);
    const auto names = CqvSysEnumItemNamesSTL::create({L"one", L"two"});
    EXPECT_EQ(test::queryBySlot(framework_.handler.get(), L"{3C565452-F242-4F35-A4AD-22AC69BD821B}"),
              framework_.handler.get());
    EXPECT_EQ(notify(nullptr, names.get()), S_FALSE);
    EXPECT_EQ(notify(framework_.context, nullptr), hr(0x80004003));

    callback_.react = [&](std::uint32_t kind, const Names& received) {
        number_ = kind;
        keep(received);
    };
    EXPECT_EQ(notify(framework_.context, names.get()), S_OK);
    EXPECT_EQ(outputs(), L"3 onetwo");

    callback_.react = [](auto&&...) { throw ItemNotExistException(); };
    EXPECT_EQ(notify(framework_.context, names.get()), hr(0x80040375));
    callback_.react = [](auto&&...) { throw std::bad_alloc(); };
    EXPECT_EQ(notify(framework_.context, names.get()), hr(0x80004005));
}

}  // namespace
}  // namespace expkit

HRESULT qzsysInstantiateFramework2(ULONG flags, ULONG version, IqvSysFramework** framework) {
    using expkit::library;
    EXPECT_EQ(flags, 0U);
    EXPECT_EQ(version, 1U);
    if (SUCCEEDED(library->instantiating)) *framework = library->framework->share();
    return library->instantiating;
}

HRESULT qzsysCreatePropertyBagCollection(IqvSysPropertyBagCollection** collection) {
    using expkit::library;
    if (SUCCEEDED(library->creatingCollection)) {
        *collection = (new expkit::NameCollection(library->adding))->collection();
    }
    return library->creatingCollection;
}
