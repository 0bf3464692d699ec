/*
 * Builds the names and bags for calls, mostly by taking a real item and changing it by chance.
 * edit and creation pick tags and values, variationOf alters single values, and pack may spoil the
 * result further before it writes it to a bag. learn has to run first, because the draws index the
 * learnt items. The dice decide every choice, so adding, dropping or reordering a throw changes
 * what a given seed produces.
 */
#include "tests/system/hostile/Requests.h"

#include <algorithm>
#include <array>

#include "standin/rig/Rig.h"
#include "tests/system/hostile/ForeignBag.h"
#include "tools/host/TagNames.h"

namespace host {
namespace {

/// The tags that some item acts on; a list is there by its count and by one of its fields.
constexpr std::array kWritable{
    tag("Name"),
    tag("ParentName"),
    tag("Slot"),
    tag("ReservationStatus"),
    tag("FirmwareSetting"),
    tag("ExternalCalibrationDate"),
    tag("ExternalCalibrationDueDate"),
    tag("Leds.count"),
    tag("Leds[].name"),
    tag("Leds[].state"),
    tag("LogicFamily"),
    tag("DigitalPowerUp.count"),
    tag("DigitalPowerUp[].line"),
    tag("PullUpPullDown.count"),
    tag("PullUpPullDown[].value"),
    tag("AnalogPowerUp.count"),
    tag("AnalogPowerUp[].channel"),
    tag("AnalogPowerUp[].value"),
    tag("PoweredSensors.count"),
    tag("PoweredSensors[].name"),
    tag("PoweredSensors[].kind"),
    tag("AccessorySetting"),
    tag("AccessoryValues.count"),
    tag("AccessoryValues[]"),
    tag("YarvoCables[].cable"),
    tag("HostName"),
    tag("SystemText2"),
    tag("NetworkInterfaces.count"),
    tag("NetworkInterfaces[].value05"),
    tag("NetworkInterfaces[].text07"),
};

/// The three ways in which a request can name a product.
const std::array<Tags, 3> kDescriptions{{
    {tag("ProductClass")},
    {tag("LinkKind"), tag("VendorNumber"), tag("ProductNumber")},
    {tag("VendorName"), tag("ProductName")},
}};

Tags tagsOf(const Properties& values) {
    Tags tags;
    for (const auto& [tag, value] : values) tags.push_back(tag);
    return tags;
}

}  // namespace

// Keeps a snapshot of the values, so later changes to the item do not show here. The bag learnt
// last stays in ownBag_ and is the one that pack clones.
void Requests::learn(const Bag& item) {
    items_.push_back({item.get<std::wstring>(tag("ItemId")), item.values()});
    ownBag_ = item;
}

// Draws twice with replacement and keeps the item with more values, the second on a tie. With two
// items of 10 and 30 values and even draws, the richer one comes up three times in four. The
// reference points into items_, so a later learn may invalidate it.
const Requests::Item& Requests::anyItem() {
    const Item& one = items_[dice_.below(items_.size())];
    const Item& other = items_[dice_.below(items_.size())];
    return one.values.size() > other.values.size() ? one : other;
}

std::wstring Requests::nameOf(const Item& item) {
    if (!dice_.oneIn(12)) return item.id;
    return dice_.oneIn(2) ? dice_.spoil(item.id) : dice_.text();
}

Requests::BagPtr Requests::edit(const Item& item) {
    Properties values = item.values;
    Tags writable = tagsOf(values);
    // With the index bits masked, a field at any list index matches the entry written with [].
    std::erase_if(writable,
                  [](std::uint32_t tag) { return std::ranges::count(kWritable, tag & ~kIndexBits) == 0; });

    Tags modified;
    do {
        const std::uint32_t tag = modified.emplace_back(dice_.among(writable));
        values[tag] = variationOf(tag, values[tag]);
    } while (dice_.oneIn(3));

    // These are only ever written, so no item shows them.
    const Properties commands{{tag("CalibrationPassword"), L"lark"},
                              {tag("NewCalibrationPassword"), L"lark"},
                              {tag("ReservationCommand"), 1U}};
    for (const auto& [tag, value] : commands) {
        if (dice_.oneIn(12)) values[modified.emplace_back(tag)] = variationOf(tag, value);
    }
    return pack(values, modified);
}

Requests::BagPtr Requests::creation() {
    const Properties& model = anyItem().values;
    Properties values = dice_.oneIn(8) ? model : Properties();
    Tags tags = dice_.among(kDescriptions);
    tags.insert(tags.end(), {tag("IsSimulated"), tag("ParentName"), tag("Slot"), dice_.among(kWritable)});
    for (const std::uint32_t tag : tags) {
        // Has to be checked first, because at would throw for a tag that the model lacks. When
        // values began as a full copy, a tag skipped here keeps the model's value.
        if (!model.contains(tag) || dice_.oneIn(8)) continue;
        values[tag] = dice_.oneIn(4) ? variationOf(tag, model.at(tag)) : model.at(tag);
    }
    return pack(values, tagsOf(values));
}

// For a text that another item can lend, the throws come to 1/4 unchanged, 1/4 borrowed, 1/6
// damaged and 1/3 made afresh. With nothing to borrow, control falls through to the last two.
PropertyValue Requests::variationOf(std::uint32_t property, const PropertyValue& value) {
    if (dice_.oneIn(4)) return value;
    if (dice_.oneIn(3)) {
        if (property == tag("ParentName")) return anyItem().id;
        if (property == tag("YarvoCables[].cable") && standin::rig::contains("Cable2"))
            return standin::rig::idOf("Cable2");
        if (const Properties& other = anyItem().values; other.contains(property)) return other.at(property);
    }
    if (const auto* text = std::get_if<std::wstring>(&value); text && dice_.oneIn(3))
        return dice_.spoil(*text);
    return dice_.valueOfType(value.index());
}

/// Takes a value away, gives it another type, or adds one that has no business there.
void Requests::spoil(Properties& values, Tags& modified) {
    const Tags victims = dice_.oneIn(2) ? modified : tagsOf(values);
    const std::uint32_t tag = victims.empty() || dice_.oneIn(3) ? dice_.tag() : dice_.among(victims);
    if (dice_.oneIn(2)) {
        // If the tag was in modified it stays there, so pack then marks a tag that has no value.
        values.erase(tag);
    } else {
        values[modified.emplace_back(tag)] = dice_.value();
    }
}

Requests::BagPtr Requests::pack(Properties values, Tags modified) {
    while (dice_.oneIn(3)) spoil(values, modified);

    Bag bag = Bag::request();
    if (dice_.oneIn(3)) {
        BagPtr clone;
        standin::com::check(ownBag_.raw()->Clone(clone.put()), "Clone");
        clone->RemoveAllProperties();
        bag = Bag::wrap(clone.get());
    }
    for (const auto& [tag, value] : values) bag.set(tag, value);
    // Setting a value marks it, so the marks are cleared before the chosen tags get theirs. One
    // time in sixteen they stay, and every value set counts as modified.
    if (!dice_.oneIn(16)) bag.raw()->ClearModified();
    for (const std::uint32_t tag : modified) bag.raw()->SetModifiedTag(tag);

    if (!dice_.oneIn(12)) return BagPtr(bag.raw());
    const HRESULT answer = dice_.among({S_OK, S_OK, S_FALSE, E_FAIL, E_OUTOFMEMORY});
    return BagPtr(standin::com::make<ForeignBag>(bag, answer, dice_.oneIn(4)).get());
}

}  // namespace host
