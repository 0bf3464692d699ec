// Makes the names and bags of hostile calls. Most are right but for a detail, so that they get far.
#pragma once

#include <vector>

#include "standin/com/Ptr.h"
#include "tests/system/hostile/Dice.h"
#include "tools/host/Expert.h"

namespace host {

class Requests {
public:
    struct Item {
        ItemId id;
        Properties values;
    };

    using BagPtr = standin::com::Ptr<IqvSysPropertyBag>;

    explicit Requests(Dice& dice) : dice_(dice) {}

    /// Makes one more item a target. There has to be one before anything else is asked.
    void learn(const Bag& item);

    /// The more an item has to offer, the more often it is chosen.
    const Item& anyItem();

    std::wstring nameOf(const Item& item);
    BagPtr edit(const Item& item);
    BagPtr creation();

private:
    PropertyValue variationOf(std::uint32_t tag, const PropertyValue& value);
    void spoil(Properties& values, Tags& modified);
    BagPtr pack(Properties values, Tags modified);

    Dice& dice_;
    std::vector<Item> items_;
    Bag ownBag_;  ///< One of the module's, to make more from.
};

}  // namespace host
