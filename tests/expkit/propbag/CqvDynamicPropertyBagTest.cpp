#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "bramble/CqzBStr.h"
#include "expkit/propbag/CqvDynamicPropertyBag.h"
#include "expkit/propbag/PropertyBagHandle.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "standin/qzzelku/CallFaults.h"
#include "tests/expkit/Raises.h"

namespace expkit {
namespace {

using testing::ElementsAre, testing::IsEmpty;

constexpr HRESULT kNullPointer = hr(0x80004003);
constexpr HRESULT kOtherType = hr(0x80040370);
constexpr HRESULT kAbsent = hr(0x80040371);
constexpr GUID kGuid{0x01020304, 5, 6, {7, 8, 9, 10, 11, 12, 13, 14}};

class Bag : public testing::Test {
protected:
    /// Stores a value of the type with this code.
    HRESULT set(ULONG type, ULONG tag) {
        switch (type) {
        case 1: return bag_->SetBool(tag, 0x100);
        case 2: return bag_->SetLong(tag, -2);
        case 3: return bag_->SetULong(tag, 0xFFFFFFFD);
        case 4: return bag_->SetDouble(tag, 4.5);
        case 5: return bag_->SetGuid(tag, kGuid);
        case 6: return bag_->SetString(tag, L"six");
        default: return bag_->SetTimestamp(tag, {7, -7});
        }
    }

    /// One value of each type, under the type's code.
    void fill() {
        for (ULONG type : {4U, 7U, 1U, 6U, 2U, 5U, 3U}) ASSERT_EQ(set(type, type), S_OK);
    }

    static void expectFilled(const PropertyBagHandle& bag) {
        EXPECT_THAT(bag.tags(), ElementsAre(1, 2, 3, 4, 5, 6, 7));
        BOOL flag = 0;
        EXPECT_EQ(bag.bag()->GetBool(1, &flag), S_OK);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(bag.getLong(2), -2);
        EXPECT_EQ(bag.getULong(3), 0xFFFFFFFD);
        EXPECT_EQ(bag.getDouble(4), 4.5);
        EXPECT_EQ(bag.getGuid(5), kGuid);
        EXPECT_EQ(bag.getString(6), L"six");
        EXPECT_EQ(bag.getTimestamp(7), (qz::cpx::AbsTime{7, -7}));
    }

    PropertyBagHandle handle_ = PropertyBagHandle::create();
    IqvSysPropertyBag4* bag_ = handle_.bag().get();
};

TEST_F(Bag, AnswersAllFourInterfacesWithOneObject) {
    for (const IID& iid :
         {IID{0x3E2F201D, 0xCABE, 0x466F, {0x93, 0xAE, 0x50, 0x22, 0x44, 0xC1, 0x8D, 0xDE}},
          IID{0xE275E061, 0x297B, 0x4463, {0xA5, 0xF1, 0x5D, 0x2D, 0x9D, 0x8F, 0x38, 0x98}},
          IID{0xB122AAB9, 0x2F03, 0x4E75, {0xA0, 0xD1, 0xA0, 0xF7, 0xC7, 0xDF, 0x28, 0x38}},
          IID{0x9F3973B1, 0x2DAD, 0x4ED7, {0x98, 0xE5, 0xDF, 0x0B, 0xDA, 0x39, 0x41, 0x4C}}}) {
        void* answer = nullptr;
        ASSERT_EQ(bag_->QueryInterface(iid, &answer), S_OK);
        EXPECT_EQ(answer, bag_);
        EXPECT_EQ(bag_->Release(), 1U);
    }
}

TEST_F(Bag, ATagKeepsItsTypeValueAndMarkAgainstEveryOtherType) {
    fill();
    bag_->ClearModified();
    for (ULONG tag = 1; tag <= 7; ++tag) {
        for (ULONG other = 1; other <= 7; ++other) {
            if (other == tag) continue;
            EXPECT_EQ(set(other, tag), kOtherType);
        }
        ULONG type = 0;
        EXPECT_EQ(bag_->GetPropertyType(tag, &type), S_OK);
        EXPECT_EQ(type, tag);
    }
    expectFilled(handle_);
    EXPECT_THAT(handle_.modifiedTags(), IsEmpty());
}

TEST_F(Bag, AFailedGetWritesOnlyBoolsStringsAndLocalTimes) {
    bag_->SetDouble(1, 1.0);
    for (const auto& [tag, failure] : {std::pair(1U, kOtherType), std::pair(2U, kAbsent)}) {
        LONG number = 9;
        EXPECT_EQ(bag_->GetLong(tag, &number), failure);
        EXPECT_EQ(number, 9);

        BOOL flag = 9;
        EXPECT_EQ(bag_->GetBool(tag, &flag), failure);
        EXPECT_EQ(flag, 0);

        wchar_t stale = 0;
        BSTR text = &stale;
        EXPECT_EQ(bag_->GetString(tag, &text), failure);
        EXPECT_EQ(text, nullptr);

        qvSysAttrLocalTime time{};
        EXPECT_EQ(bag_->GetLocalTime(tag, &time), failure);
        EXPECT_THAT((std::bit_cast<std::array<ULONG, 6>>(time)), testing::Each(0xFFFFFFFF));
    }
}

TEST_F(Bag, RefusesNullOutputs) {
    fill();
    EXPECT_THAT(
        (std::array{bag_->GetBool(1, nullptr), bag_->GetLong(2, nullptr), bag_->GetULong(3, nullptr),
                    bag_->GetDouble(4, nullptr), bag_->GetGuid(5, nullptr), bag_->GetString(6, nullptr),
                    bag_->GetTimestamp(7, nullptr), bag_->GetLocalTime(7, nullptr),
                    bag_->GetPropertyType(1, nullptr), bag_->GetPropertyTags(nullptr),
                    bag_->GetModifiedTags(nullptr), bag_->Clone(nullptr)}),
        testing::Each(kNullPointer));
}

TEST_F(Bag, NullAndEmptyStringsStayApart) {
    CqzBStr text;
    ASSERT_EQ(bag_->SetString(1, L""), S_OK);
    EXPECT_EQ(bag_->GetString(1, text.out()), S_OK);
    EXPECT_NE(text.get(), nullptr);

    ASSERT_EQ(bag_->SetString(1, nullptr), S_OK);
    EXPECT_EQ(bag_->GetString(1, text.out()), S_OK);
    EXPECT_EQ(text.get(), nullptr);
}

TEST_F(Bag, ReplacingAndRemovingStringsLeavesTheOthersAloneAndTakesNoMoreMemory) {
    const std::wstring longText(1'000, L'x');
    const auto edit = [&] {
        bag_->SetString(1, L"first");
        bag_->SetString(2, nullptr);
        bag_->SetString(3, L"third");
        bag_->SetString(4, L"fourth");
        bag_->SetString(1, longText.c_str());
        bag_->RemoveProperty(3);
        bag_->SetString(2, L"second");
        bag_->SetString(5, longText.c_str());
    };
    bag_->SetLong(5, 5);
    edit();
    EXPECT_THAT((std::array{handle_.getString(1), handle_.getString(2), handle_.getString(4)}),
                ElementsAre(longText, L"second", L"fourth"));

    edit();
    const standin::AllocationWatch watch;
    for (int round = 0; round < 100; ++round) edit();
    EXPECT_EQ(watch.totals().liveBytes, 0U);
}

TEST_F(Bag, ATimestampReadsAsALocalTimeButIsNotSetAsOne) {
    const auto localTimeOf = [&](qz::cpx::AbsTime time) {
        handle_.setTimestamp(1, time);
        qvSysAttrLocalTime local{};
        EXPECT_EQ(bag_->GetLocalTime(1, &local), S_OK);
        return std::bit_cast<std::array<ULONG, 6>>(local);
    };
    EXPECT_THAT(localTimeOf(qz::cpx::AbsTime::fromLocalDateTime({2021, 7, 14, 13, 45, 30})),
                ElementsAre(2021, 7, 14, 13, 45, 30));
    EXPECT_THAT(localTimeOf({}), testing::Each(0xFFFFFFFF));
    EXPECT_THAT(localTimeOf(qz::cpx::kMaxTime), testing::Each(0xFFFFFFFF));

    EXPECT_EQ(bag_->SetLocalTime(2, {2021, 7, 14, 13, 45, 30}), hr(0x80004001));
    EXPECT_EQ(bag_->HasProperty(2), S_FALSE);
}

TEST_F(Bag, EverySetMarksItsTagUntilTheMarkIsCleared) {
    for (ULONG tag : {3U, 1U, 2U, 1U}) bag_->SetLong(tag, 0);
    EXPECT_THAT(handle_.modifiedTags(), ElementsAre(1, 2, 3));
    EXPECT_EQ(bag_->ClearModified(), S_OK);
    EXPECT_EQ(bag_->ClearModified(), S_FALSE);

    bag_->SetLong(3, 0);
    EXPECT_EQ(bag_->SetModifiedTag(1), S_OK);
    EXPECT_EQ(bag_->SetModifiedTag(4), kAbsent);
    EXPECT_THAT(handle_.modifiedTags(), ElementsAre(1, 3));

    const auto clear = [&](ULONG tag) {
        BOOL anyLeft = 9;
        const HRESULT result = bag_->ClearModifiedTag(tag, &anyLeft);
        return std::pair(result, anyLeft);
    };
    EXPECT_EQ(bag_->ClearModifiedTag(1, nullptr), S_OK);
    EXPECT_EQ(clear(1), std::pair(S_FALSE, 1));
    EXPECT_EQ(clear(4), std::pair(kAbsent, 1));
    EXPECT_EQ(clear(3), std::pair(S_OK, 0));
}

TEST_F(Bag, RemovalTakesValueAndMarkButLeavesEarlierEnumeratorsWhole) {
    fill();
    TagIterator before = handle_.tagsBegin();
    EXPECT_EQ(bag_->RemoveProperty(6), S_OK);
    EXPECT_EQ(bag_->RemoveProperty(6), kAbsent);
    EXPECT_THAT(handle_.modifiedTags(), ElementsAre(1, 2, 3, 4, 5, 7));
    EXPECT_EQ(bag_->SetString(6, L"again"), S_OK);

    EXPECT_EQ(bag_->RemoveAllProperties(), S_OK);
    ComPtr<IqvSysEnumPropertyTag> tags;
    EXPECT_EQ(bag_->GetPropertyTags(tags.out()), S_FALSE);
    EXPECT_FALSE(tags);
    EXPECT_EQ(bag_->GetModifiedTags(tags.out()), S_FALSE);
    EXPECT_FALSE(tags);
    EXPECT_EQ(countTags(std::move(before), {}), 7U);
}

TEST_F(Bag, ACloneHasValuesOfItsOwnAndNoMarks) {
    fill();
    const PropertyBagHandle clone = handle_.clone();
    EXPECT_EQ(handle_.modifiedTags().size(), 7U);
    bag_->RemoveAllProperties();
    expectFilled(clone);
    EXPECT_THAT(clone.modifiedTags(), IsEmpty());
}

// A clone copies in one hold of the lock. The copy itself calls nothing at which a test could hold it, so a
// clone without the lock shows only as a race to the thread sanitizer, whichever thread comes first.
TEST_F(Bag, ACloneAndARewriteOfAPairBesideItTakeTurns) {
    ASSERT_EQ(bag_->SetLong(1, 0), S_OK);
    ASSERT_EQ(bag_->SetLong(3, 0), S_OK);
    std::jthread writer([this] {
        bag_->Lock();
        bag_->SetLong(1, 1);
        bag_->SetLong(3, 1);
        bag_->Unlock();
    });
    ComPtr<IqvSysPropertyBag> clone;
    ASSERT_EQ(bag_->Clone(clone.out()), S_OK);
    writer.join();
    const PropertyBagHandle copy = PropertyBagHandle::from(clone.get());
    EXPECT_EQ(copy.getLong(1), copy.getLong(3));
}

// Only our own Win32 layer lets a test hold a thread where it lets a text go, or see a thread meet a lock.
#ifndef _WIN32
// Tags 1 and 3 are rewritten as a pair, in one hold of the lock. A clone made of single reads would let go of
// its copy of the text of tag 2 between them. There the writer runs, to its end or until it waits for the
// clone.
TEST_F(Bag, ACloneTakenWhileAPairIsRewrittenSeesThePairWhole) {
    ASSERT_EQ(bag_->SetLong(1, 0), S_OK);
    ASSERT_EQ(bag_->SetString(2, L"between"), S_OK);
    ASSERT_EQ(bag_->SetLong(3, 0), S_OK);

    std::mutex mutex;
    std::condition_variable changed;
    bool writerWaitsOrIsDone = false;
    const auto settle = [&] {
        const std::scoped_lock lock(mutex);
        writerWaitsOrIsDone = true;
        changed.notify_all();
    };
    std::atomic<DWORD> writer = 0;
    const standin::CallHook waiting("EnterCriticalSection", [&] {
        if (GetCurrentThreadId() == writer) settle();
    });
    std::optional<std::jthread> writing;
    std::atomic<bool> started = false;
    const DWORD cloner = GetCurrentThreadId();
    const standin::CallHook letGo("SysFreeString", [&] {
        if (GetCurrentThreadId() != cloner || started.exchange(true)) return;
        writing.emplace([&] {
            writer = GetCurrentThreadId();
            bag_->Lock();
            bag_->SetLong(1, 1);
            bag_->SetLong(3, 1);
            bag_->Unlock();
            settle();
        });
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return writerWaitsOrIsDone; });
    });

    ComPtr<IqvSysPropertyBag> clone;
    ASSERT_EQ(bag_->Clone(clone.out()), S_OK);
    writing.reset();
    const PropertyBagHandle copy = PropertyBagHandle::from(clone.get());
    EXPECT_EQ(copy.getLong(1), copy.getLong(3));
}
#endif

TEST_F(Bag, ACloneThatRunsOutOfMemoryHandsOutNothingAndKeepsNothing) {
    fill();
    bag_->SetString(8, L"eight");
    for (std::size_t nth = 1;; ++nth) {
        const standin::AllocationWatch watch;
        const standin::AllocationFault fault(nth);
        ComPtr<IqvSysPropertyBag> clone;
        const HRESULT result = bag_->Clone(clone.out());
        if (!fault.fired()) {
            EXPECT_EQ(result, S_OK);
            EXPECT_GT(nth, 1U);
            return;
        }
        EXPECT_EQ(watch.totals().liveBlocks, 0U);
        EXPECT_EQ(result, hr(0x8007000E));
        EXPECT_FALSE(clone);
    }
}

TEST_F(Bag, ASetOrAListThatRunsOutOfMemoryIsReportedAndChangesNothing) {
    ULONG stored = 0;
    ComPtr<IqvSysEnumPropertyTag> tags;
    const auto results = [&] {
        const standin::AllocationFault fault(1, true);
        while (stored < 10'000 && bag_->SetLong(stored, 0) == S_OK) ++stored;
        return std::array{bag_->SetString(stored, L"new"), bag_->GetPropertyTags(tags.out())};
    }();
    EXPECT_THAT(results, testing::Each(hr(0x8007000E)));
    EXPECT_FALSE(tags);
    EXPECT_EQ(handle_.tags().size(), stored);
}

TEST_F(Bag, AStringThatCannotBeCopiedIsReportedAndChangesNothing) {
    bag_->SetString(1, L"old");
    bag_->ClearModified();
    const std::wstring longText(10'000, L'x');
    std::optional<standin::AllocationFault> fault(std::in_place, 1, true);
    const HRESULT setResult = bag_->SetString(1, longText.c_str());
    fault.reset();
    EXPECT_EQ(setResult, hr(0x8007000E));
    EXPECT_THAT(handle_.modifiedTags(), IsEmpty());
    EXPECT_EQ(handle_.getString(1), L"old");

    CqzBStr text;
    fault.emplace(1, true);
    const HRESULT getResult = bag_->GetString(1, text.out());
    const bool fired = fault->fired();  // Not every platform's BSTRs can be made to fail.
    fault.reset();
    EXPECT_EQ(getResult, fired ? hr(0x8007000E) : S_OK);
}

TEST_F(Bag, EachUnlockNeedsALock) {
    EXPECT_EQ(bag_->Unlock(), hr(0x80004005));
    EXPECT_THAT((std::array{bag_->Lock(), bag_->Lock(), bag_->Unlock(), bag_->Unlock(), bag_->Unlock()}),
                ElementsAre(S_OK, S_OK, S_OK, S_OK, hr(0x80004005)));
    std::jthread([&] { EXPECT_EQ(bag_->SetLong(1, 1), S_OK); }).join();
}

TEST_F(Bag, ThreadsShareItAndLockMakesASequenceAtomic) {
    constexpr ULONG kThreads = 4;
    constexpr ULONG kRounds = 500;
    handle_.setULong(0, 0);
    std::vector<std::jthread> threads;
    for (ULONG thread = 1; thread <= kThreads; ++thread) {
        threads.emplace_back([thread, bag = handle_]() mutable {
            for (ULONG round = 0; round < kRounds; ++round) {
                bag.setString(round * kThreads + thread, L"own");
                bag.setString(0xFFFF, L"shared");
                EXPECT_EQ(bag.getString(0xFFFF), L"shared");
                bag.bag()->Lock();
                bag.setULong(0, bag.getULong(0) + 1);
                bag.bag()->Unlock();
            }
        });
    }
    threads.clear();
    EXPECT_EQ(handle_.getULong(0), kThreads * kRounds);
    EXPECT_EQ(handle_.tags().size(), kThreads * kRounds + 2);
    EXPECT_TRUE(std::ranges::is_sorted(handle_.tags()));
}

TEST(LockedBag, IsFreedByItsLastReleaseAllTheSame) {
    const standin::AllocationWatch watch;
    {
        const auto bag = makeComObject<CqvDynamicPropertyBag>();
        bag->SetString(1, L"text");
        bag->Lock();
        bag->Lock();
    }
    EXPECT_EQ(watch.totals().liveBlocks, 0U);
}

}  // namespace
}  // namespace expkit
