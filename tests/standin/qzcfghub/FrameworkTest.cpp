#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "qzcfghub/IqvSysFramework.h"
#include "standin/qzcfghub/BagAccess.h"
#include "standin/qzcfghub/RemoteSystems.h"
#include "standin/qzzelku/CallFaults.h"

namespace standin {
namespace {

using BagPtr = com::Ptr<IqvSysPropertyBag4>;
using testing::ElementsAre;

class FrameworkTest : public testing::Test {
protected:
    FrameworkTest() {
        com::check(qzsysInstantiateFramework2(0, 1, framework_.put()), "instantiating");
        setRemoteSystems({system_});
    }

    ULONG query(const wchar_t* address) {
        com::Ptr<IqvSysEnumObject> objects;
        const HRESULT code = framework_->GetPropertyBags(address, objects.put());
        bags_.clear();
        for (com::Ptr<IUnknown> object; objects && objects->Next(1, object.put(), nullptr) == S_OK;) {
            bags_.push_back(com::query<IqvSysPropertyBag4>(object.get()));
        }
        return static_cast<ULONG>(code);
    }

    ULONG apply(const BagPtr& bag, bool validateOnly) {
        return static_cast<ULONG>(
            framework_->ApplyPropertyBag(bag.get(), validateOnly, &changes_, text_.put()));
    }

    RemoteSystem system_{
        .addresses = {L"10.0.0.7", L"00:11"},
        .refusedAddresses = {L"bench"},
        .host = {{0x101F000, L"bench"}},
        .interfaces = {{{0x101D000, L"eth0"}, {0xD102000, 1U}}, {{0x101D000, L"eth1"}, {0xD102000, 1U}}}};
    com::Ptr<IqvSysFramework> framework_;
    std::vector<BagPtr> bags_;
    ULONG changes_ = 0;
    com::Bstr text_;
};

TEST_F(FrameworkTest, ServesASystemOnlyAtTheAddressesThatItAnswersTo) {
    EXPECT_EQ(query(L"bench"), 0x8004037D);
    EXPECT_EQ(query(L"10.0.0.8"), 0x80040372);
    {
        const CallFault fault({.call = "GetPropertyBags"});
        EXPECT_EQ(query(L"00:11"), 0x80004005);
    }

    ASSERT_EQ(query(L"00:11"), 0U);
    ASSERT_EQ(bags_.size(), 3U);
    EXPECT_EQ(readValue(*bags_[0], 0x103A000), PropertyValue(4U));
    EXPECT_EQ(
        valuesOf(*bags_[2], tagsOf(*bags_[2])),
        (Properties{{0x1000000, L"//00:11/eth1"}, {0x101D000, L"eth1"}, {0x103A000, 5U}, {0xD102000, 1U}}));
    EXPECT_THAT(modifiedTagsOf(*bags_[2]), ElementsAre());
}

TEST_F(FrameworkTest, OnlyApplyingWritesAndOnlyToTheItemThatWasServed) {
    ASSERT_EQ(query(L"10.0.0.7"), 0U);
    writeValue(*bags_[2], 0xD102000, 2U);

    EXPECT_EQ(apply(bags_[2], true), 0U);
    EXPECT_EQ(changes_, 1U);
    EXPECT_EQ(remoteSystems().at(0).interfaces, system_.interfaces);

    EXPECT_EQ(apply(bags_[2], false), 0U);
    system_.interfaces[1][0xD102000] = 2U;
    EXPECT_EQ(remoteSystems().at(0).interfaces, system_.interfaces);

    EXPECT_EQ(apply(bags_[2], false), 0U);
    EXPECT_EQ(changes_, 0U);
}

TEST_F(FrameworkTest, ARefusedValueGetsATextAndWritesNothing) {
    ASSERT_EQ(query(L"10.0.0.7"), 0U);
    writeValue(*bags_[0], 0x1001000, L"written first");
    writeValue(*bags_[0], 0x101F000, L"two words");

    EXPECT_EQ(apply(bags_[0], false), 0x8004037F);
    EXPECT_NE(text_.str(), L"");
    EXPECT_EQ(remoteSystems().at(0).host, system_.host);
}

TEST_F(FrameworkTest, ASystemThatRefusesResourceTextsTakesItsBareAddress) {
    system_.refusesResourceTexts = true;
    setRemoteSystems({system_});
    ASSERT_EQ(query(L"10.0.0.7"), 0U);
    writeValue(*bags_[0], 0x101F000, L"rack");
    EXPECT_EQ(apply(bags_[0], false), 0x8004037D);

    writeValue(*bags_[0], 0x1000000, L"10.0.0.8");
    EXPECT_EQ(apply(bags_[0], false), 0x80040372);

    writeValue(*bags_[0], 0x1000000, L"10.0.0.7");
    EXPECT_EQ(apply(bags_[0], false), 0x8004037F);
    ASSERT_EQ(bags_[0]->ClearModified(), S_OK);
    writeValue(*bags_[0], 0x101F000, L"rack");
    EXPECT_EQ(apply(bags_[0], false), 0U);
    EXPECT_EQ(remoteSystems().at(0).host, (Properties{{0x101F000, L"rack"}}));

    system_.refusesBareAddresses = true;
    setRemoteSystems({system_});
    EXPECT_EQ(apply(bags_[0], false), 0x80040372);
}

TEST_F(FrameworkTest, RecordsEveryBagThatItIsHandedAndTakesNoneThatChangesWhichItemItIs) {
    ASSERT_EQ(query(L"10.0.0.7"), 0U);
    BagPtr& eth1 = bags_[2];
    for (const std::uint32_t tag : {0x103A000U, 0x101D000U, 0x1000000U}) {
        writeValue(*eth1, tag, readValue(*eth1, tag));
        EXPECT_EQ(apply(eth1, false), 0x8004037F);
        ASSERT_EQ(eth1->ClearModified(), S_OK);
    }
    writeValue(*eth1, 0xD102000, 2U);
    EXPECT_EQ(apply(eth1, true), 0U);
    EXPECT_EQ(remoteSystems().at(0).interfaces, system_.interfaces);

    const std::vector<HandedBag> handed = remoteSystems().at(0).handed;
    ASSERT_EQ(handed.size(), 4U);
    EXPECT_THAT(handed[1].modified, ElementsAre(0x101D000));
    EXPECT_FALSE(handed[1].validateOnly);
    EXPECT_EQ(handed[3].values, valuesOf(*eth1, tagsOf(*eth1)));
    EXPECT_THAT(handed[3].modified, ElementsAre(0xD102000));
    EXPECT_TRUE(handed[3].validateOnly);
}

TEST_F(FrameworkTest, ANewBagKeepsEveryTypeAndItsCloneLosesTheMarks) {
    com::Ptr<IUnknown> created;
    ASSERT_EQ(framework_->CreatePropertyBag(created.put()), S_OK);
    const BagPtr bag = com::query<IqvSysPropertyBag4>(created.get());
    const Properties values{{1, true},
                            {2, -2},
                            {3, 3U},
                            {4, 0.5},
                            {5, IqvSysFramework::kIid},
                            {6, L"six"},
                            {7, tSSTimeAbsolute{1, 2}}};
    for (const auto& [tag, value] : values) writeValue(*bag, tag, value);

    EXPECT_EQ(static_cast<ULONG>(bag->SetLong(3, 4)), 0x80040370);
    EXPECT_EQ(valuesOf(*bag, modifiedTagsOf(*bag)), values);

    com::Ptr<IqvSysPropertyBag> copy;
    ASSERT_EQ(bag->Clone(copy.put()), S_OK);
    const BagPtr clone = com::query<IqvSysPropertyBag4>(copy.get());
    EXPECT_EQ(valuesOf(*clone, tagsOf(*clone)), values);
    EXPECT_THAT(modifiedTagsOf(*clone), ElementsAre());
}

}  // namespace
}  // namespace standin
