// The fixture of the tests that ask the expert for new items.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "tests/system/SystemTest.h"

namespace host {

class NewItemTest : public SystemTest {
protected:
    static constexpr std::uint32_t kClass = 0x2001000;
    static constexpr std::uint32_t kSimulated = 0x1009000;
    static constexpr std::uint32_t kCarrier = 0x100A000;
    static constexpr std::uint32_t kSlot = 0x100B000;
    static constexpr std::uint32_t kItemId = 0x101D000;
    static constexpr std::uint32_t kName = 0x101F000;

    static GUID classOf(std::string_view product) {
        return std::bit_cast<GUID>(standin::rig::classOf(product));
    }

    /// A request that names the product by its class.
    static Bag product(std::string_view name, const Properties& more = {}) {
        return Bag::request(more).set(kClass, classOf(name));
    }

    /// The accessory that is sold as one product, and is of one of two classes.
    static Bag clamp(const ItemId& device, std::int32_t connector) {
        return {{0x1004000, L"Halvern"}, {0x1006000, L"Clamp-37"}, {kCarrier, device}, {kSlot, connector}};
    }

    /// Expects the validation and the creation to be refused, with these codes, and the rig to stay as it is.
    void expectRefusal(const Bag& request, HRESULT validation, HRESULT creation,
                       const std::wstring& text = {}) {
        const std::string before = standin::rig::snapshot();
        const Reply validated = expert().validateCreate(request);
        const Reply created = expert().create(request);
        EXPECT_THAT(validated, Answers(validation));
        EXPECT_THAT(created, Answers(creation));
        EXPECT_THAT(validated.text, testing::HasSubstr(text));
        EXPECT_THAT(created.text, testing::HasSubstr(text));
        EXPECT_EQ(standin::rig::snapshot(), before);
    }

    /// Notifications keep their order, so any earlier one would come before that of a new object.
    void expectNoNotifications() {
        standin::rig::add("Marker", R"({"product": "Wren-21", "present": false})");
        ASSERT_TRUE(sink().waitFor(Change::kAdded, id("Marker")));
        EXPECT_THAT(sink().take(), testing::ElementsAre(Notification{Change::kAdded, {id("Marker")}}));
    }
};

}  // namespace host
