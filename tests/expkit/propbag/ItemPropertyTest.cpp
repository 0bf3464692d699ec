#include <vector>

#include <gtest/gtest.h>

#include "expkit/propbag/ItemProperty.h"
#include "tests/expkit/Raises.h"
#include "tests/expkit/propbag/Declarations.h"

namespace expkit {
namespace {

using testing::ElementsAre, testing::IsEmpty;

TagSet tagsIn(const TagKindMap& registry, Mode mode) {
    TagSet tags;
    registry.collectTags(mode, tags);
    return tags;
}

PropertyBagHandle bagOf(const auto& properties) {
    auto bag = PropertyBagHandle::create();
    properties.addToBag(bag);
    return bag;
}

TEST(Tag, ARequestTouchesAListThroughItsCountOrAnyElementOfAField) {
    for (std::uint32_t tag : {0x5000U, 0x6000U, 0x7FFEU}) EXPECT_TRUE(touches({0x1000, tag}, kName, kCables));
    for (std::uint32_t tag : {0x5001U, 0x4FFFU, 0x8000U})
        EXPECT_FALSE(touches({0x1000, tag}, kName, kCables));

    EXPECT_TRUE(touches({0x2001}, kName));
    EXPECT_FALSE(holds({0x2001}, kNumber, kName));
    EXPECT_TRUE(holds({0x2000}, kNumber, kName));
    EXPECT_EQ(kCables.tagOf(&Cable::name)[2].id, 0x6002U);
}

TEST(TagKindMap, TheLowestModeOfExactlyThatTagWinsUntilItIsCleared) {
    TagKindMap registry;
    registry.appendTag(Mode::kDynamic, 0x1000);
    registry.appendTag(Mode::kDynamic, 0x2000);
    registry.appendTag(Mode::kStatic, 0x1000);
    EXPECT_EQ(registry.modeOf(0x1000), Mode{1});
    EXPECT_EQ(registry.modeOf(0x2000), Mode{2});
    EXPECT_EQ(registry.modeOf(0x2001), Mode{0});

    registry.clear();
    EXPECT_EQ(registry.modeOf(0x1000), Mode{0});
    EXPECT_THAT(tagsIn(registry, Mode::kDynamic), IsEmpty());
}

TEST(ItemProperty, OnlyWhatIsOfferedIsRegisteredPublishedExportedOrRequested) {
    const ConstantItemProperty<kNumber> offered(7);
    const ItemProperty<kName> withheld(L"name", Mode::kNotOffered);
    const PropertyGroup both(offered, withheld);

    TagKindMap registry;
    both.registerTags(registry);
    EXPECT_THAT(tagsIn(registry, Mode::kStatic), ElementsAre(0x1000));
    EXPECT_THAT(tagsIn(registry, Mode::kNotOffered), IsEmpty());

    EXPECT_THAT(bagOf(both).tags(), ElementsAre(0x1000));
    EXPECT_EQ(bagOf(both).getULong(0x1000), 7U);

    TagSet exported;
    offered.collectExportTags(exported);
    withheld.collectExportTags(exported);
    EXPECT_THAT(exported, ElementsAre(0x1000));

    EXPECT_TRUE(offered.isRequested({0x1000, 0x2000}));
    EXPECT_FALSE(withheld.isRequested({0x1000, 0x2000}));
}

TEST(ItemProperty, AListRegistersItsFirstElementAndCountButPublishesAll) {
    const ItemProperty<kLevels> levels(Mode::kStatic);
    const ItemProperty<kCables> cables({{1, L"a"}, {2, L"b"}}, Mode::kDynamic);
    const PropertyGroup both(levels, cables);

    TagKindMap registry;
    both.registerTags(registry);
    EXPECT_THAT(tagsIn(registry, Mode::kStatic), ElementsAre(0x3000, 0x4000));
    EXPECT_THAT(tagsIn(registry, Mode::kDynamic), ElementsAre(0x5000, 0x6000, 0x7000));
    EXPECT_THAT(bagOf(both).tags(), ElementsAre(0x3000, 0x5000, 0x6000, 0x6001, 0x7000, 0x7001));

    TagSet exported;
    levels.collectExportTags(exported, 2);
    EXPECT_THAT(exported, ElementsAre(0x3000, 0x4000, 0x4001));
}

TEST(ItemProperty, ReportsChangesAndFallsBackToTheValueItWasBuiltWith) {
    ItemProperty<kNumber> number(0xFFFFFFFF);
    EXPECT_FALSE(number.set(0xFFFFFFFF));
    EXPECT_TRUE(number.set(5));
    EXPECT_EQ(number.value(), 5U);
    EXPECT_TRUE(number.set(std::nullopt));
    EXPECT_EQ(number.value(), 0xFFFFFFFF);
}

TEST(OptionalItemProperty, IsAlwaysRegisteredButPublishedOnlyWhilePresent) {
    OptionalItemProperty<kNumber> number(Mode::kDynamic);
    TagKindMap registry;
    number.registerTags(registry);
    EXPECT_EQ(registry.modeOf(0x1000), Mode::kDynamic);
    EXPECT_THAT(bagOf(number).tags(), IsEmpty());
    EXPECT_FALSE(number.set(std::nullopt));

    EXPECT_TRUE(number.set(0)) << "appearing is a change, even as zero";
    EXPECT_FALSE(number.set(0));
    EXPECT_TRUE(number.set(1));
    EXPECT_EQ(bagOf(number).getULong(0x1000), 1U);

    EXPECT_TRUE(number.set(std::nullopt));
    EXPECT_THAT(bagOf(number).tags(), IsEmpty());
}

TEST(ConstantItemProperty, CannotBeDynamic) {
    EXPECT_THAT([] { ConstantItemProperty<kNumber>(1, Mode::kDynamic); },
                Raises<UnexpectedException>(0x8000FFFF, "ConstantItemProperty", 51));
}

}  // namespace
}  // namespace expkit
