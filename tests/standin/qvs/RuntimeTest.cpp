#include <bit>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "qvs/Runtime.h"
#include "standin/com/Failure.h"
#include "standin/com/GuidText.h"
#include "standin/com/Object.h"
#include "standin/qzzelku/CallFaults.h"
#include "standin/rig/Rig.h"
#include "tools/host/LoadedModule.h"

namespace standin {
namespace {

using testing::ElementsAre;

const std::wstring kFolder = host::libraryFolder() + L"panorel/";

class Observer final : public com::Object<IqvsStorageObserver> {
public:
    std::vector<std::wstring> take() {
        rig::waitForEvents();
        return std::exchange(events_, {});
    }

    HRESULT STDMETHODCALLTYPE OnBatchBegin() override { return note(L"begin"); }
    HRESULT STDMETHODCALLTYPE OnBatchEnd() override { return note(L"end"); }
    HRESULT STDMETHODCALLTYPE OnStorageOpened() override { return note(L"opened"); }
    HRESULT STDMETHODCALLTYPE OnStorageClosed() override { return note(L"closed"); }
    HRESULT STDMETHODCALLTYPE OnObjectAdded(IUnknown*, IqvsObject* object) override {
        return note(L"added " + idOf(*object));
    }
    HRESULT STDMETHODCALLTYPE OnObjectRemoved(IUnknown*, const GUID* id) override {
        return note(L"removed " + com::toText(*id));
    }

    HRESULT STDMETHODCALLTYPE OnObjectModified(IUnknown*, IqvsObject* object) override {
        com::Ptr<IqvsClass> objectClass;
        object->GetClass(objectClass.put());
        return note(L"modified " + idOf(*object) + idOf(*objectClass));
    }

private:
    static std::wstring idOf(auto& object) {
        GUID id{};
        object.GetID(&id);
        return com::toText(id);
    }

    HRESULT note(std::wstring event) {
        events_.push_back(std::move(event));
        return S_OK;
    }

    std::vector<std::wstring> events_;
};

TEST(StorageRuntime, ReportsEachEventOfTheSubscribedClassesOnce) {
    const rig::Scope rig;
    rig::loadLab();
    const host::LoadedModule runtime(kFolder + L"qvs.dll");
    ASSERT_EQ(runtime.find<decltype(qvsInitialize)>("qvsInitialize")(0), S_OK);
    com::Ptr<IqvsConfiguration> configuration;
    ASSERT_EQ(runtime.find<decltype(qvsGetConfiguration)>("qvsGetConfiguration")(nullptr, 2112,
                                                                                 configuration.put()),
              S_OK);

    const auto observer = com::make<Observer>();
    const auto product = std::bit_cast<GUID>(rig::classOf("Wren-21"));
    for (int i = 0; i < 3; ++i) ASSERT_EQ(configuration->Subscribe(11, product, observer.get()), S_OK);

    const std::wstring id = rig::idOf("UsbDev");
    rig::Batch().unplug("UsbDev").unplug("Dev1").commit();
    rig::remove("UsbDev");
    rig::add("UsbDev", R"({"product": "Wren-21"})");
    EXPECT_THAT(observer->take(), ElementsAre(L"begin", L"modified " + id + com::toText(product), L"end",  //
                                              L"begin", L"removed " + id, L"end",                          //
                                              L"begin", L"added " + id, L"end"));

    const auto leave = com::query<IqvsUnsubscribe>(configuration.get());
    EXPECT_EQ(leave->Unsubscribe(observer.get(), 2), S_OK);
    EXPECT_EQ(rig::usage().listeners, 1);
    EXPECT_EQ(leave->Unsubscribe(observer.get(), 1), S_OK);
    EXPECT_EQ(leave->Unsubscribe(observer.get(), 1), E_INVALIDARG);
    rig::remove("UsbDev");
    EXPECT_THAT(observer->take(), ElementsAre());
    EXPECT_EQ(rig::usage().listeners, 0);
}

TEST(StorageRuntime, HasNoConfigurationBeforeInitializationOrWithoutAStorage) {
    const host::LoadedModule runtime(kFolder + L"qvs.dll");
    auto* initialize = runtime.find<decltype(qvsInitialize)>("qvsInitialize");
    auto* getConfiguration = runtime.find<decltype(qvsGetConfiguration)>("qvsGetConfiguration");
    com::Ptr<IqvsConfiguration> configuration;

    const CallFault fault({.call = "qvsInitialize", .status = E_ABORT});
    EXPECT_EQ(initialize(0), E_ABORT);
    EXPECT_EQ(getConfiguration(nullptr, 2112, configuration.put()), E_UNEXPECTED);
    EXPECT_EQ(initialize(0), S_OK);
    EXPECT_EQ(getConfiguration(nullptr, 2112, configuration.put()), E_FAIL);
}

TEST(StorageRuntime, BothLibrariesUnload) {
    for (const wchar_t* name : {L"qvs.dll", L"qvsutils.dll"}) {
        std::optional<host::LoadedModule> library(kFolder + name);
        EXPECT_NE(GetModuleHandleW(name), nullptr);
        library.reset();
        EXPECT_EQ(GetModuleHandleW(name), nullptr);
    }
}

TEST(StorageRuntime, GuidsGoToTextAndBack) {
    const host::LoadedModule utilities(kFolder + L"qvsutils.dll");
    auto* fromString = utilities.find<decltype(qvsGuidFromString)>("qvsGuidFromString");

    wchar_t* text = nullptr;
    ASSERT_EQ(utilities.find<decltype(qvsGuidToString)>("qvsGuidToString")(&IqvsObject::kIid, &text), S_OK);
    EXPECT_STREQ(text, L"{F43DF302-FF3D-11D2-BFF4-006097B78002}");
    GUID guid{};
    EXPECT_EQ(fromString(text, &guid), S_OK);
    EXPECT_EQ(guid, IqvsObject::kIid);
    EXPECT_EQ(fromString(L"{F43DF302-FF3D-11D2-BFF4-006097B7800G}", &guid), E_INVALIDARG);
    utilities.find<decltype(qvsFree)>("qvsFree")(text);
}

}  // namespace
}  // namespace standin
