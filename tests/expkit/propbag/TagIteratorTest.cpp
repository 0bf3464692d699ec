/*
 * Checks the iterator that walks a COM enumerator of property tags, and the functions that count
 * and collect through it. A default-constructed iterator marks the end, a copy needs a clone of
 * the enumerator, and an enumerator that fails has to surface as an exception instead of a shorter
 * list.
 */
#include <gtest/gtest.h>

#include "expkit/com/Enumerators.h"
#include "expkit/propbag/TagIterator.h"
#include "tests/expkit/Raises.h"

namespace expkit {
namespace {

/// Yields the tags 1 and 2 and then answers `end`. It never gives a clone, whatever it answers.
class Unreliable : public CqvSysEnumPropertyTagsSTL {
public:
    Unreliable(HRESULT end, HRESULT cloning)
        : CqvSysEnumPropertyTagsSTL({1, 2}), end_(end), cloning_(cloning) {}

    HRESULT STDMETHODCALLTYPE Next(ULONG count, ULONG* tags, ULONG* fetched) noexcept override {
        // The base class supplies the tags, so the chosen status appears only once both have been
        // read.
        return CqvSysEnumPropertyTagsSTL::Next(count, tags, fetched) == S_OK ? S_OK : end_;
    }
    HRESULT STDMETHODCALLTYPE Clone(IqvSysEnumPropertyTag**) noexcept override { return cloning_; }

private:
    HRESULT end_;
    HRESULT cloning_;
};

TagIterator unreliable(HRESULT end, HRESULT cloning) {
    return TagIterator(makeComObject<Unreliable>(end, cloning));
}

TEST(TagIterator, NoEnumeratorAndAnEmptyOneAreAtTheEnd) {
    EXPECT_TRUE(TagIterator(ComPtr<IqvSysEnumPropertyTag>()) == TagIterator());
    EXPECT_TRUE(TagIterator(CqvSysEnumPropertyTagsSTL::create({})) == TagIterator());
}

TEST(TagIterator, ACopyAdvancesWithoutMovingTheOriginal) {
    TagIterator original(CqvSysEnumPropertyTagsSTL::create({1, 2, 3}));
    ++original;
    TagIterator copy = original;
    EXPECT_TRUE(original == original);
    // Both stand on tag 2 and still differ, so equality does not mean the same position.
    EXPECT_FALSE(copy == original);
    EXPECT_EQ(*++copy, 3U);
    EXPECT_TRUE(TagIterator(++copy) == TagIterator());

    // Counting works on a copy, which is why collecting from the same iterator afterwards still
    // finds 2 and 3.
    EXPECT_EQ(countTags(original, {}), 2U);
    EXPECT_THAT(collectTags(original, {}), testing::ElementsAre(2, 3));
}

TEST(TagIterator, AFailureOfTheEnumeratorIsNotTheEndOfTheList) {
    EXPECT_THAT([] { collectTags(unreliable(E_ABORT, S_OK), {}); },
                Raises(0x80004004, "expkit/propbag/TagIterator", 52));
}

TEST(TagIterator, OnlyACopyNeedsTheEnumeratorToClone) {
    // A temporary can be handed on without a copy, so the refusal to clone does no harm. The named
    // constants below have to be copied.
    EXPECT_THAT(collectTags(unreliable(S_FALSE, E_NOTIMPL), {}), testing::ElementsAre(1, 2));

    const TagIterator refusing = unreliable(S_FALSE, E_NOTIMPL);
    const TagIterator lying = unreliable(S_FALSE, S_OK);
    EXPECT_THAT([&] { countTags(refusing, {}); }, Raises(0x80004001, "expkit/propbag/TagIterator", 36));
    // S_OK without a clone is reported as E_UNEXPECTED, while the refusal above keeps its own
    // status, E_NOTIMPL.
    EXPECT_THAT([&] { countTags(lying, {}); }, Raises(0x8000FFFF, "expkit/propbag/TagIterator", 36));
}

}  // namespace
}  // namespace expkit
