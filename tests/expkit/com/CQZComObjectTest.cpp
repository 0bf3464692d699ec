#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "expkit/com/CQZComObject.h"
#include "tests/expkit/Raises.h"

namespace expkit {
namespace {

template <unsigned kNumber>
struct INumbered : IUnknown {
    static constexpr IID kIid{kNumber, 0, 0, {}};
};

using IFirst = INumbered<1>;
using ISecond = INumbered<2>;
using INotOffered = INumbered<3>;

class Twofold : public IFirst, public ISecond, public CQZComObjectRootEx<> {
public:
    using Interfaces = InterfaceMap<IFirst, ISecond>;

protected:
    explicit Twofold(int& destructions, bool refuse = false) : destructions_(destructions) {
        if (refuse) throw std::runtime_error("refused");
    }
    ~Twofold() { ++destructions_; }

private:
    int& destructions_;
};

/// Its teardown takes a reference and drops it again, as a sink that calls back while the object goes may.
class CalledBackInTeardown : public Twofold {
protected:
    using Twofold::Twofold;

    void FinalRelease() noexcept {
        if (calledBack_) return;
        calledBack_ = true;
        IFirst* self = this;
        self->AddRef();
        self->Release();
    }

private:
    bool calledBack_ = false;
};

TEST(CQZComObject, StartsUnreferencedAndEndsWithItsLastReference) {
    int destructions = 0;
    CQZComObject<Twofold>* object = nullptr;
    ASSERT_EQ(CQZComObject<Twofold>::CreateInstance(&object, destructions), S_OK);
    ISecond* second = object;
    EXPECT_EQ(object->AddRef(), 1U);
    EXPECT_EQ(second->AddRef(), 2U);
    EXPECT_EQ(object->Release(), 1U);
    EXPECT_EQ(destructions, 0);
    EXPECT_EQ(second->Release(), 0U);
    EXPECT_EQ(destructions, 1);
}

TEST(CQZComObject, AReferenceTakenAndDroppedDuringTheTeardownDoesNotStartAnother) {
    int destructions = 0;
    auto object = makeComObject<CalledBackInTeardown>(destructions);
    object.reset();
    EXPECT_EQ(destructions, 1);
}

TEST(CQZComObject, AConstructorThatThrowsIsReportedAsExhaustedMemory) {
    int destructions = 0;
    EXPECT_THAT([&] { makeComObject<Twofold>(destructions, true); },
                testing::Throws<HRESULT>(hr(0x8007000E)));
}

TEST(CQZComObject, EveryPositionAnswersForTheSameInterfacesAndIdentity) {
    int destructions = 0;
    const auto object = makeComObject<Twofold>(destructions);
    IFirst* first = object.get();
    ISecond* second = object.get();

    for (IUnknown* position : std::vector<IUnknown*>{first, second}) {
        EXPECT_EQ(queryUnknown(position).get(), first);
        EXPECT_EQ(query<IFirst>(position).get(), first);
        EXPECT_EQ(query<ISecond>(position).get(), second);

        void* answer = position;
        EXPECT_EQ(position->QueryInterface(INotOffered::kIid, &answer), hr(0x80004002));
        EXPECT_EQ(answer, nullptr);
        EXPECT_EQ(position->QueryInterface(IFirst::kIid, nullptr), hr(0x80004003));
    }

    EXPECT_TRUE(isSameObject(first, second));
    EXPECT_TRUE(isSameObject(nullptr, nullptr));
    EXPECT_FALSE(isSameObject(first, nullptr));
    EXPECT_FALSE(isSameObject(first, static_cast<IFirst*>(makeComObject<Twofold>(destructions).get())));

    EXPECT_EQ(object->AddRef(), 2U) << "a query kept or lost a reference";
    object->Release();
}

TEST(CQZComObject, ThreadsThatShareAnObjectDestroyItOnce) {
    int destructions = 0;
    std::vector<std::jthread> threads;
    {
        const auto object = makeComObject<Twofold>(destructions);
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([own = ComPtr<ISecond>(object)] {
                for (int round = 0; round < 10'000; ++round) query<IFirst>(own.get());
            });
        }
    }
    threads.clear();
    EXPECT_EQ(destructions, 1);
}

}  // namespace
}  // namespace expkit
