// The bag as the framework reaches it: by slot number and interface identifier alone. What a slot did is
// read back by slot as well.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bramble/CqzBStr.h"
#include "expkit/propbag/PropertyBagHandle.h"
#include "qz/cpx/Guid.h"
#include "tests/expkit/Slots.h"

namespace expkit::test {
namespace {

/// An absolute time as it crosses the boundary: a binary fraction, then the seconds since 1904.
struct Timestamp {
    std::uint64_t fraction;
    std::int64_t seconds;
};

constexpr GUID kGuid{0x01020304, 5, 6, {7, 8, 9, 10, 11, 12, 13, 14}};

std::wstring hex(HRESULT result) {
    std::wostringstream text;
    text << std::hex << static_cast<ULONG>(result);
    return text.str();
}

/// The tags that an enumerator yields, one Next at a time; the enumerator is released.
std::vector<ULONG> tagsOf(void* tags) {
    std::vector<ULONG> listed;
    ULONG tag = 0;
    while (tags && callSlot(tags, 3, ULONG{1}, &tag, nullptr) == S_OK) listed.push_back(tag);
    if (tags) callSlot<ULONG>(tags, 2);
    return listed;
}

std::wstring join(const std::vector<ULONG>& tags) {
    std::wstring all;
    for (ULONG tag : tags) all += (all.empty() ? L"" : L" ") + std::to_wstring(tag);
    return all;
}

/// A number, read through the getter in `slot`.
template <class Number>
std::wstring numberOf(void* bag, std::size_t slot, ULONG tag, const wchar_t* type) {
    Number value = 0;
    callSlot(bag, slot, tag, &value);
    return type + std::to_wstring(value);
}

/// The value of one tag, read by the getter of its type.
std::wstring valueOf(void* bag, ULONG tag) {
    ULONG type = 0;
    if (callSlot(bag, 5, tag, &type) != S_OK) return L"?";
    switch (type) {
    case 1: return numberOf<BOOL>(bag, 15, tag, L"b");
    case 2: return numberOf<LONG>(bag, 16, tag, L"l");
    case 3: return numberOf<ULONG>(bag, 17, tag, L"u");
    case 4: return numberOf<double>(bag, 18, tag, L"d");
    case 5: {
        GUID value{};
        callSlot(bag, 19, tag, &value);
        return L"g" + qz::cpx::guidToWString(value);
    }
    case 6: {
        BSTR value = nullptr;
        callSlot(bag, 20, tag, &value);
        return L"s" + std::wstring(CqzBStr(value, true).view());
    }
    case 7: {
        Timestamp value{};
        callSlot(bag, 25, tag, &value);
        return L"t" + std::to_wstring(value.fraction) + L'/' + std::to_wstring(value.seconds);
    }
    default: return L"type" + std::to_wstring(type);
    }
}

/// Every tag with its value, and a star on each one that is marked.
std::wstring describe(void* bag) {
    void* tags = nullptr;
    callSlot(bag, 3, &tags);
    void* marked = nullptr;
    callSlot(bag, 24, &marked);
    const std::vector<ULONG> marks = tagsOf(marked);

    std::wstring all;
    for (ULONG tag : tagsOf(tags)) {
        all += (all.empty() ? L"" : L" ") + std::to_wstring(tag) + L':' + valueOf(bag, tag);
        if (std::ranges::find(marks, tag) != marks.end()) all += L'*';
    }
    return all;
}

struct Slot {
    std::size_t slot;
    std::function<std::wstring(void* bag)> call;  ///< The answer of the call, and what it handed out.
    std::wstring answer;
    std::optional<std::wstring> after;  ///< What the bag then holds, when the call changed it.
};

constexpr const wchar_t* kStart =
    L"1:b1 2:l-2* 3:u3 4:d4.500000 5:g{01020304-0005-0006-0708-090A0B0C0D0E} 6:ssix 7:t7/-7";

/// The bag of `kStart`, in which only tag 2 is marked.
PropertyBagHandle startingBag() {
    auto bag = PropertyBagHandle::create();
    bag.set(Tag<bool>{1}, true);
    bag.set(Tag<std::int32_t>{2}, -2);
    bag.set(Tag<std::uint32_t>{3}, 3U);
    bag.set(Tag<double>{4}, 4.5);
    bag.set(Tag<GUID>{5}, kGuid);
    bag.set(Tag<std::wstring>{6}, L"six");
    bag.bag()->SetTimestamp(7, {7, -7});
    bag.clearModified();
    bag.bag()->SetModifiedTag(2);
    return bag;
}

std::vector<Slot> slots() {
    const auto answer = [](HRESULT result, const std::wstring& out = {}) {
        return hex(result) + (out.empty() ? L"" : L" " + out);
    };
    static constexpr Timestamp kNine{9, -9};
    // clang-format off
    return {
        {3, [=](void* b) { void* tags = nullptr; const HRESULT r = callSlot(b, 3, &tags);
                           return answer(r, join(tagsOf(tags))); }, L"0 1 2 3 4 5 6 7", {}},
        {4, [=](void* b) { const HRESULT present = callSlot(b, 4, ULONG{6});
                           return answer(present) + L"," + answer(callSlot(b, 4, ULONG{9})); },
         L"0,1", {}},
        {5, [=](void* b) { ULONG type = 0; const HRESULT r = callSlot(b, 5, ULONG{6}, &type);
                           return answer(r, std::to_wstring(type)); }, L"0 6", {}},
        {6, [=](void* b) { return answer(callSlot(b, 6, ULONG{2})); }, L"0",
         L"1:b1 3:u3 4:d4.500000 5:g{01020304-0005-0006-0708-090A0B0C0D0E} 6:ssix 7:t7/-7"},
        {7, [=](void* b) { return answer(callSlot(b, 7)); }, L"0", L""},
        {8, [=](void* b) { return answer(callSlot(b, 8, ULONG{1}, BOOL{0})); }, L"0",
         L"1:b0* 2:l-2* 3:u3 4:d4.500000 5:g{01020304-0005-0006-0708-090A0B0C0D0E} 6:ssix 7:t7/-7"},
        {9, [=](void* b) { return answer(callSlot(b, 9, ULONG{2}, LONG{-9})); }, L"0",
         L"1:b1 2:l-9* 3:u3 4:d4.500000 5:g{01020304-0005-0006-0708-090A0B0C0D0E} 6:ssix 7:t7/-7"},
        {10, [=](void* b) { return answer(callSlot(b, 10, ULONG{3}, ULONG{0xFFFFFFF7})); }, L"0",
         L"1:b1 2:l-2* 3:u4294967287* 4:d4.500000 5:g{01020304-0005-0006-0708-090A0B0C0D0E} 6:ssix 7:t7/-7"},
        {11, [=](void* b) { return answer(callSlot(b, 11, ULONG{4}, 9.25)); }, L"0",
         L"1:b1 2:l-2* 3:u3 4:d9.250000* 5:g{01020304-0005-0006-0708-090A0B0C0D0E} 6:ssix 7:t7/-7"},
        {12, [=](void* b) { const GUID nine{9, 9, 9, {}}; return answer(callSlot(b, 12, ULONG{5}, &nine)); },
         L"0", L"1:b1 2:l-2* 3:u3 4:d4.500000 5:g{00000009-0009-0009-0000-000000000000}* 6:ssix 7:t7/-7"},
        {13, [=](void* b) { return answer(callSlot(b, 13, ULONG{6}, L"nine")); }, L"0",
         L"1:b1 2:l-2* 3:u3 4:d4.500000 5:g{01020304-0005-0006-0708-090A0B0C0D0E} 6:snine* 7:t7/-7"},
        {14, [=](void* b) { const ULONG time[6]{2024, 1, 2, 3, 4, 5};
                            return answer(callSlot(b, 14, ULONG{9}, &time)); }, L"80004001", {}},
        {15, [=](void* b) { BOOL value = 7; const HRESULT r = callSlot(b, 15, ULONG{1}, &value);
                            return answer(r, std::to_wstring(value)); }, L"0 1", {}},
        {16, [=](void* b) { LONG value = 0; const HRESULT r = callSlot(b, 16, ULONG{2}, &value);
                            return answer(r, std::to_wstring(value)); }, L"0 -2", {}},
        {17, [=](void* b) { ULONG value = 0; const HRESULT r = callSlot(b, 17, ULONG{3}, &value);
                            return answer(r, std::to_wstring(value)); }, L"0 3", {}},
        {18, [=](void* b) { double value = 0; const HRESULT r = callSlot(b, 18, ULONG{4}, &value);
                            return answer(r, std::to_wstring(value)); }, L"0 4.500000", {}},
        {19, [=](void* b) { GUID value{}; const HRESULT r = callSlot(b, 19, ULONG{5}, &value);
                            return answer(r, qz::cpx::guidToWString(value)); },
         L"0 {01020304-0005-0006-0708-090A0B0C0D0E}", {}},
        {20, [=](void* b) { BSTR value = nullptr; const HRESULT r = callSlot(b, 20, ULONG{6}, &value);
                            return answer(r, std::wstring(CqzBStr(value, true).view())); }, L"0 six", {}},
        {21, [=](void* b) { ULONG time[6]{}; const HRESULT r = callSlot(b, 21, ULONG{9}, &time);
                            return answer(r, std::to_wstring(time[0]) + L".." + std::to_wstring(time[5])); },
         L"80040371 4294967295..4294967295", {}},
        {22, [=](void* b) { void* clone = nullptr; const HRESULT r = callSlot(b, 22, &clone);
                            const std::wstring copied = clone ? describe(clone) : L"none";
                            if (clone) callSlot<ULONG>(clone, 2);
                            return answer(r, copied); },
         L"0 1:b1 2:l-2 3:u3 4:d4.500000 5:g{01020304-0005-0006-0708-090A0B0C0D0E} 6:ssix 7:t7/-7", {}},
        {23, [=](void* b) { const HRESULT first = callSlot(b, 23);
                            return answer(first) + L"," + answer(callSlot(b, 23)); }, L"0,1",
         L"1:b1 2:l-2 3:u3 4:d4.500000 5:g{01020304-0005-0006-0708-090A0B0C0D0E} 6:ssix 7:t7/-7"},
        {24, [=](void* b) { void* tags = nullptr; const HRESULT r = callSlot(b, 24, &tags);
                            return answer(r, join(tagsOf(tags))); }, L"0 2", {}},
        {25, [=](void* b) { Timestamp value{}; const HRESULT r = callSlot(b, 25, ULONG{7}, &value);
                            return answer(r, std::to_wstring(value.fraction) + L'/' +
                                             std::to_wstring(value.seconds)); }, L"0 7/-7", {}},
        {26, [=](void* b) { return answer(callSlot(b, 26, ULONG{7}, &kNine)); }, L"0",
         L"1:b1 2:l-2* 3:u3 4:d4.500000 5:g{01020304-0005-0006-0708-090A0B0C0D0E} 6:ssix 7:t9/-9*"},
        {27, [=](void* b) { const HRESULT locked = callSlot(b, 27);
                            const HRESULT unlocked = callSlot(b, 28);
                            return answer(locked) + L"," + answer(unlocked) + L"," + answer(callSlot(b, 28)); },
         L"0,0,80004005", {}},
        {28, [=](void* b) { return answer(callSlot(b, 28)); }, L"80004005", {}},
        {29, [=](void* b) { BOOL any = 7; const HRESULT r = callSlot(b, 29, ULONG{2}, &any);
                            return answer(r, std::to_wstring(any)); }, L"0 0",
         L"1:b1 2:l-2 3:u3 4:d4.500000 5:g{01020304-0005-0006-0708-090A0B0C0D0E} 6:ssix 7:t7/-7"},
        {30, [=](void* b) { return answer(callSlot(b, 30, ULONG{6})); }, L"0",
         L"1:b1 2:l-2* 3:u3 4:d4.500000 5:g{01020304-0005-0006-0708-090A0B0C0D0E} 6:ssix* 7:t7/-7"},
    };
    // clang-format on
}

TEST(BagSlots, EachSlotDoesItsOwnOperation) {
    ASSERT_EQ(describe(startingBag().bag().get()), kStart);
    for (const Slot& slot : slots()) {
        SCOPED_TRACE(slot.slot);
        const PropertyBagHandle bag = startingBag();
        EXPECT_EQ(slot.call(bag.bag().get()), slot.answer);
        EXPECT_EQ(describe(bag.bag().get()), slot.after.value_or(kStart));
    }
}

TEST(BagSlots, EveryIdentifierOfTheChainAnswersWithTheSameObject) {
    const PropertyBagHandle bag = startingBag();
    void* const raw = bag.bag().get();
    for (const wchar_t* iid :
         {L"{00000000-0000-0000-C000-000000000046}", L"{3E2F201D-CABE-466F-93AE-502244C18DDE}",
          L"{E275E061-297B-4463-A5F1-5D2D9D8F3898}", L"{B122AAB9-2F03-4E75-A0D1-A0F7C7DF2838}",
          L"{9F3973B1-2DAD-4ED7-98E5-DF0BDA39414C}"}) {
        EXPECT_EQ(queryBySlot(raw, iid), raw) << iid;
    }
    EXPECT_EQ(queryBySlot(raw, L"{B21429CD-0DDD-48FA-9DDD-33A1CFA79CDE}"), nullptr);
}

}  // namespace
}  // namespace expkit::test
