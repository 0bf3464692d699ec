/*
 * Checks the typed property bag handle: round trips for each value type, lists spread over ranges
 * of tags, and the exceptions that failing calls turn into. Each test starts with the fixture's
 * own new bag. Where a state is needed that the handle would not write itself, such as a null
 * string or a gap in a list, the test goes through bag_.bag() to the raw interface and then reads
 * back through the handle.
 */
#include <vector>

#include <gtest/gtest.h>

#include "expkit/com/Enumerators.h"
#include "expkit/propbag/CqvDynamicPropertyBag.h"
#include "expkit/propbag/PropertyBagHandle.h"
#include "tests/expkit/Raises.h"
#include "tests/expkit/propbag/Declarations.h"

namespace expkit {
namespace {

using testing::ElementsAre, testing::IsEmpty;

constexpr const char* kSource = "expkit/propbag/PropertyBagHandle";

// Fails the calls that list, copy or clear with E_ABORT, which is the 0x80004004 expected in the
// test below; the rest of the bag is inherited and works.
class BrokenBag : public CqvDynamicPropertyBag {
public:
    HRESULT STDMETHODCALLTYPE GetPropertyTags(IqvSysEnumPropertyTag**) noexcept override { return E_ABORT; }
    HRESULT STDMETHODCALLTYPE GetModifiedTags(IqvSysEnumPropertyTag**) noexcept override { return E_ABORT; }
    HRESULT STDMETHODCALLTYPE Clone(IqvSysPropertyBag**) noexcept override { return E_ABORT; }
    HRESULT STDMETHODCALLTYPE ClearModified() noexcept override { return E_ABORT; }
};

class BagHandle : public testing::Test {
protected:
    template <class T>
    void expectRoundTrip(std::uint32_t id, const T& value) {
        SCOPED_TRACE(id);
        const Tag<T> tag{id};
        // Absence has to be checked before the first write. An absent tag gives nullopt from
        // getOptional, but an exception from get.
        EXPECT_EQ(bag_.getOptional(tag), std::nullopt);
        EXPECT_THAT([&] { bag_.get(tag); }, Raises(0x80040371, kSource, 305));
        bag_.set(tag, value);
        EXPECT_EQ(bag_.getOptional(tag), value);

        // The tag before this one holds another type.
        EXPECT_THAT([&] { bag_.getOptional(Tag<T>{id - 1}); }, Raises(0x80040370, kSource, 305));
        // A write may not change the type of a property that exists, so it fails just as the read
        // does.
        EXPECT_THAT([&] { bag_.set(Tag<T>{id - 1}, value); }, Raises(0x80040370, kSource, 292));
    }

    PropertyBagHandle bag_ = PropertyBagHandle::create();
};

TEST_F(BagHandle, RefusesWhatIsNotABag) {
    // A live COM object of another kind shows that the refusal covers more than null.
    const auto other = CqvSysEnumPropertyTagsSTL::create({});
    const auto refusal = Raises<UnexpectedException>(0x8000FFFF, kSource, 39);
    EXPECT_THAT([] { PropertyBagHandle::from(nullptr); }, refusal);
    EXPECT_THAT([&] { PropertyBagHandle::from(other.get()); }, refusal);
}

TEST_F(BagHandle, EveryTypeComesBackAsItWasSetAndFailuresAreThrown) {
    // Gives the first round trip a neighbour of another type. The calls below must keep ascending
    // ids, and no two in a row may share a type, because each one also probes the tag before its
    // own.
    bag_.setDouble(0, 0);
    expectRoundTrip(1, true);
    expectRoundTrip(2, std::int32_t{-2});
    // Tag 2 holds a signed value here, so this also shows that signed and unsigned numbers of the
    // same size count as different types.
    expectRoundTrip(3, std::uint32_t{0xFFFFFFFD});
    expectRoundTrip(4, 4.5);
    expectRoundTrip(5, GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}});
    expectRoundTrip(6, std::wstring(L"Ger\u00E4t"));
    expectRoundTrip(7, qz::cpx::AbsTime{1, -2});
}

TEST_F(BagHandle, TheRawStringFormsAnswerInsteadOfThrowing) {
    bag_.setLong(1, 0);
    // A null string is a property that exists: it reads as S_OK with empty text and overwrites
    // what the caller had, while a failed read leaves the caller's text alone.
    bag_.bag()->SetString(2, nullptr);
    std::wstring text = L"kept";
    EXPECT_EQ(bag_.setString(1, text, std::nothrow), hr(0x80040370));
    EXPECT_EQ(bstrToWString(bag_, 1, text), hr(0x80040370));
    EXPECT_EQ(text, L"kept");
    EXPECT_EQ(bstrToWString(bag_, 2, text), S_OK);
    EXPECT_EQ(text, L"");
}

TEST_F(BagHandle, ABagThatCannotListCloneOrClearItselfIsNotTakenForEmpty) {
    PropertyBagHandle broken(makeComObject<BrokenBag>());
    EXPECT_THAT([&] { broken.tags(); }, Raises(0x80004004, kSource, 253));
    EXPECT_THAT([&] { broken.modifiedTags(); }, Raises(0x80004004, kSource, 259));
    EXPECT_THAT([&] { broken.clone(); }, Raises(0x80004004, kSource, 231));
    EXPECT_THAT([&] { broken.clearModified(); }, Raises(0x80004004, kSource, 245));
}

TEST_F(BagHandle, TheLastIndexIs4094) {
    // The index is added to the tag: 0x1000 + 4094 is 0x1FFE. One more is refused for writing and
    // reading alike, and the final tag list shows that the refused write left nothing behind.
    bag_.setAt(kNumber, 7, 4094);
    EXPECT_EQ(bag_.getAt(kNumber, 4094), 7U);
    EXPECT_THAT([&] { bag_.setAt(kNumber, 7, 4095); }, Raises<FailException>(0x80004005, kSource, 314));
    EXPECT_THAT([&] { bag_.getAt(kNumber, 4095); }, Raises<FailException>(0x80004005, kSource, 353));
    EXPECT_THAT(bag_.tags(), ElementsAre(0x1FFE));
}

TEST_F(BagHandle, AShorterListLeavesNothingOfTheLongerOne) {
    bag_.setList(kCables, {{1, L"a"}, {2, L"b"}, {3, L"c"}});
    bag_.setList(kCables, {{4, L"d"}});
    // A list of cables has its count at 0x5000, the names from 0x6000 and the numbers from 0x7000,
    // one tag per element.
    EXPECT_THAT(bag_.tags(), ElementsAre(0x5000, 0x6000, 0x7000));
    EXPECT_EQ(bag_.getLong(0x5000), 1);
    EXPECT_THAT(bag_.getList(kCables), ElementsAre(Cable{4, L"d"}));

    bag_.setList(kCables, {});
    // An empty list keeps its count property and loses all its elements.
    EXPECT_THAT(bag_.tags(), ElementsAre(0x5000));
    EXPECT_THAT(bag_.getList(kCables), IsEmpty());
}

TEST_F(BagHandle, AListWriteStopsAtAnOldElementThatIsMissing) {
    bag_.setList(kLevels, {0, 1, 2, 3, 4});
    bag_.bag()->RemoveProperty(0x4003);
    // Two elements replace five, so 0x4002 to 0x4004 have to go, in ascending order. 0x4002 is
    // removed, 0x4003 is missing and throws, and 0x4004 therefore stays. The count still reads 5,
    // so it is written only after the removal.
    EXPECT_THAT([&] { bag_.setList(kLevels, {5, 6}); }, Raises(0x80040371, kSource, 189));
    EXPECT_THAT(bag_.tags(), ElementsAre(0x3000, 0x4000, 0x4001, 0x4004));
    EXPECT_EQ(bag_.getULong(0x3000), 5U);
}

TEST_F(BagHandle, AnIncomingCountIsNotBelieved) {
    bag_.setLong(0x5000, -1);
    EXPECT_THAT([&] { bag_.getList(kCables); }, Raises<ValidationValueException>(0x8004037F, kSource, 361));

    bag_.setList(kLevels, {1.5});
    // An unsigned count cannot be negative, so it passes. The read then ends with an exception at
    // 0x4001, the first element that is not there.
    bag_.setULong(0x3000, 0xFFFFFFFF);
    EXPECT_THAT([&] { bag_.getList(kLevels); }, Raises(0x80040371, kSource, 305));
}

TEST_F(BagHandle, OnlyAnOptionalFieldWithADefaultMayBeLeftOut) {
    const std::vector<Cable> defaults{{8, L"x"}, {9, L"y"}};
    bag_.setList(kCables, {{1, L"a"}, {2, L"b"}});
    // This is the name of the second cable. It is filled from the default at the same index, L"y";
    // a list of defaults with one entry has nothing for index 1, so the read fails.
    bag_.bag()->RemoveProperty(0x6001);
    EXPECT_THAT(bag_.getList(kCables, defaults), ElementsAre(Cable{1, L"a"}, Cable{2, L"y"}));
    EXPECT_THAT([&] { bag_.getList(kCables, {defaults[0]}); }, Raises(0x80040371));

    // This is the number of the second cable, which is required: defaults that reach this index do
    // not help.
    bag_.bag()->RemoveProperty(0x7001);
    EXPECT_THAT([&] { bag_.getList(kCables, defaults); }, Raises(0x80040371));
}

}  // namespace
}  // namespace expkit
