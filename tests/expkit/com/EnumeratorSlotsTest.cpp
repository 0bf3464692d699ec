// The enumerators as the framework reaches them: by slot number and interface identifier alone.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bramble/CqzBStr.h"
#include "expkit/com/Enumerators.h"
#include "tests/expkit/Slots.h"

namespace expkit::test {
namespace {

constexpr const wchar_t* kUnknown = L"{00000000-0000-0000-C000-000000000046}";

std::wstring answer(HRESULT result, const std::vector<std::wstring>& elements) {
    std::wstring all = std::to_wstring(result);
    for (const std::wstring& element : elements) all += L' ' + element;
    return all;
}

/// Slot 3 with `count`, for names.
std::wstring nextNames(void* names, ULONG count) {
    std::vector<BSTR> texts(count);
    ULONG fetched = 0;
    const HRESULT result = callSlot(names, 3, count, texts.data(), &fetched);
    std::vector<std::wstring> elements;
    for (ULONG i = 0; i < fetched; ++i) elements.emplace_back(CqzBStr(texts.at(i), true).view());
    return answer(result, elements);
}

/// Slot 3 with `count`, for tags.
std::wstring nextTags(void* tags, ULONG count) {
    std::vector<ULONG> read(count);
    ULONG fetched = 0;
    const HRESULT result = callSlot(tags, 3, count, read.data(), &fetched);
    std::vector<std::wstring> elements;
    for (ULONG i = 0; i < fetched; ++i) elements.push_back(std::to_wstring(read.at(i)));
    return answer(result, elements);
}

struct Kind {
    const char* name;
    const wchar_t* iid;
    const wchar_t* otherIid;
    std::function<ComPtr<IUnknown>()> create;  ///< Over three elements.
    std::function<std::wstring(void*, ULONG)> next;
    std::vector<std::wstring> answers;  ///< Of the script below.
};

TEST(EnumeratorSlots, EachSlotOfEitherKindAndOfItsClonesDoesItsOwnOperation) {
    const std::vector<Kind> kinds{
        {"names",
         L"{FB09815D-7F02-459F-87B8-78227BE84126}",
         L"{B21429CD-0DDD-48FA-9DDD-33A1CFA79CDE}",
         [] {
             return ComPtr<IUnknown>(CqvSysEnumItemNamesSTL::create({L"a", L"b", L"c"}));
         },
         nextNames,
         {L"0 a", L"0", L"1 c", L"0", L"0 a b c"}},
        {"tags",
         L"{B21429CD-0DDD-48FA-9DDD-33A1CFA79CDE}",
         L"{FB09815D-7F02-459F-87B8-78227BE84126}",
         [] {
             return ComPtr<IUnknown>(CqvSysEnumPropertyTagsSTL::create({3, 1, 2}));
         },
         nextTags,
         {L"0 1", L"0", L"1 3", L"0", L"0 1 2 3"}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const ComPtr<IUnknown> owner = kind.create();
        void* const enumerator = queryBySlot(owner.get(), kind.iid);
        ASSERT_NE(enumerator, nullptr);
        EXPECT_EQ(queryBySlot(enumerator, kUnknown), enumerator);
        EXPECT_EQ(queryBySlot(enumerator, kind.otherIid), nullptr);

        std::vector<std::wstring> answers{kind.next(enumerator, 1),
                                          answer(callSlot(enumerator, 4, ULONG{1}), {})};
        void* clone = nullptr;
        ASSERT_EQ(callSlot(enumerator, 6, &clone), S_OK);
        EXPECT_EQ(queryBySlot(clone, kind.iid), clone);
        EXPECT_EQ(queryBySlot(clone, kUnknown), clone);
        answers.push_back(kind.next(clone, 2));
        callSlot<ULONG>(clone, 2);
        answers.push_back(answer(callSlot(enumerator, 5), {}));
        answers.push_back(kind.next(enumerator, 3));
        EXPECT_EQ(answers, kind.answers);
    }
}

}  // namespace
}  // namespace expkit::test
