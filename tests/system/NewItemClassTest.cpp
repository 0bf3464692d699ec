// Which product a request for a new item means, and which products can be created at all.
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/system/NewItemTest.h"

namespace host {
namespace {

using testing::ElementsAreArray;

// Sends requests that describe a product by its class, by numbers or by names, and compares what
// validation and creation make of them. Validation answers the tags that it used, and creation
// answers a bag whose class tells which product was chosen. The tags here form two descriptions:
// link kind, vendor number and product number, or vendor name and product type. For refusals the
// two calls often give different codes, so the tests state both.
constexpr std::uint32_t kLinkKind = 0x1002000;
constexpr std::uint32_t kVendorNumber = 0x1003000;
constexpr std::uint32_t kVendorName = 0x1004000;
constexpr std::uint32_t kProductNumber = 0x1005000;
constexpr std::uint32_t kProductType = 0x1006000;

// The default vendor number is the one that the lab's products are found under; another one, such
// as 7, makes the same product number unknown.
Bag byNumber(std::uint32_t linkKind, std::uint32_t product, std::uint32_t vendor = 0x4A17) {
    return {{kLinkKind, linkKind}, {kVendorNumber, vendor}, {kProductNumber, product}};
}

// The type is matched together with the vendor name, so Finch-8 is found under Ambrel Works but
// not under the default.
Bag byType(const std::wstring& type, const std::wstring& vendor = L"Halvern") {
    return {{kVendorName, vendor}, {kProductType, type}};
}

using NewItemClass = NewItemTest;

TEST_F(NewItemClass, TheFirstCompleteDescriptionNamesTheProduct) {
    // A PXI board shares its number with a PCI one, and that bus is tried first.
    startLab(R"({"products": {
        "Twin": {"class": "device", "number": "0x7620",
                 "capabilities": {"bus": "pxi", "vendorNumber": "0x4A17"}}
    }})");
    const Tags numberTags{kLinkKind, kVendorNumber, kProductNumber};
    const Tags typeTags{kVendorName, kProductType};
    // A class wins over numbers, and numbers win over names. The Aerie-4 request has a link kind
    // and a product number but no vendor number; that description is incomplete, so the names
    // decide. In the next one the prefix is dropped and the case of the product name does not
    // matter.
    const std::vector<std::tuple<Bag, const char*, Tags>> cases{
        {byNumber(2, 0x7021).set(kClass, classOf("Rookery-4")), "Rookery-4", {kClass}},
        {byNumber(2, 0x7021).set(kVendorName, L"Halvern").set(kProductType, L"Twin"), "Wren-21", numberTags},
        {byNumber(1, 0x7620), "Lark-620", numberTags},
        {byNumber(1, 0x7410), "Heron-410", numberTags},
        {byType(L"Aerie-4").set(kLinkKind, 2U).set(kProductNumber, 0x7021U), "Aerie-4", typeTags},
        {byType(L"QZ tern-90"), "Tern-90", typeTags},
        {byType(L"Finch-8", L"Ambrel Works"), "Finch-8", typeTags},
    };
    for (const auto& [request, product, handled] : cases) {
        SCOPED_TRACE(product);
        // The answer holds only the tags of the description that decided. Those of a description
        // that was passed over are absent, even though the request carries them.
        EXPECT_THAT(expert().validateCreate(request).orThrow(), ElementsAreArray(handled));
        EXPECT_EQ(expert().create(request).orThrow().get<GUID>(kClass), classOf(product));
    }
}

TEST_F(NewItemClass, AnAccessoryLinkTriesTheCarrierKindsInTheirOrder) {
    // The Qub module is listed first, but its carrier kind comes after the Merx one.
    startLab(R"({"products": {
        "QubTwin": {"class": "qubModule", "number": "0x7E01", "capabilities": {"bus": "qub", "vendorNumber": "0x4A17"}},
        "MerxTwin": {"class": "merxModule", "number": "0x7E01", "capabilities": {"bus": "merx", "vendorNumber": "0x4A17"}}
    }})");
    const Bag request = byNumber(13, 0x7E01).set(kCarrier, id("Merx1")).set(kSlot, 2);
    // Asks for a superset because the request also carries a carrier and a slot, which may be
    // among the tags answered.
    EXPECT_THAT(expert().validateCreate(request).orThrow(),
                testing::IsSupersetOf({kLinkKind, kProductNumber}));
    EXPECT_EQ(expert().create(request).orThrow().get<GUID>(kClass), classOf("MerxTwin"));
}

TEST_F(NewItemClass, AnUnknownProductIsInvalidToValidateAndNotImplementedToCreate) {
    startLab();
    // The first two requests hold a complete but unknown description followed by a good one. The
    // first complete description is final: its failure must not lead to the next. The case of the
    // prefix and of the vendor name counts, unlike that of the product name.
    const std::vector<std::pair<const char*, Bag>> cases{
        {"unknown class, good number", byNumber(2, 0x7021).set(kClass, GUID{1, 2, 3, {}})},
        {"unknown number, good type",
         byNumber(2, 1).set(kVendorName, L"Halvern").set(kProductType, L"Wren-21")},
        {"another vendor's number", byNumber(2, 0x7021, 7)},
        {"another bus", byNumber(1, 0x7021)},
        {"link kind beyond the last", byNumber(16, 0x7021)},
        {"unknown type", byType(L"Dodo-1")},
        {"prefix in lower case", byType(L"qz Wren-21")},
        {"vendor in lower case", byType(L"Wren-21", L"halvern")},
        {"another vendor's product", byType(L"Finch-8")},
    };
    for (const auto& [what, request] : cases) {
        SCOPED_TRACE(what);
        expectRefusal(request, QVSYS_E_VALIDATION_VALUE, E_NOTIMPL);
    }
}

TEST_F(NewItemClass, ALookUpThatSucceedsWithoutAClassNamesNoProduct) {
    // The product can still be looked up, but the answer has no class. Both ways of describing it
    // are tried, since each has its own look-up.
    startLab(R"({"products": {"Wren-21": {"withdrawn": true}}})");
    expectRefusal(byNumber(2, 0x7021), QVSYS_E_VALIDATION_VALUE, E_NOTIMPL);
    expectRefusal(byType(L"Wren-21"), QVSYS_E_VALIDATION_VALUE, E_NOTIMPL);
}

TEST_F(NewItemClass, AMalformedDescriptionIsRefusedAlikeByBoth) {
    startLab();
    // These requests hold no complete description, so there is nothing to look up, and creation
    // gives the same code as validation instead of E_NOTIMPL.
    expectRefusal(Bag::request(), QVSYS_E_PROP_NOT_EXIST, QVSYS_E_PROP_NOT_EXIST);
    expectRefusal(byType(L"Wren-21").remove(kProductType), QVSYS_E_PROP_NOT_EXIST, QVSYS_E_PROP_NOT_EXIST);
    expectRefusal(byType(L"Wren-21").remove(kVendorName), QVSYS_E_PROP_NOT_EXIST, QVSYS_E_PROP_NOT_EXIST);
    // The names alone would find the product, but a class of the wrong type is an error and not a
    // reason to pass on to them.
    expectRefusal(byType(L"Wren-21").set(kClass, L"Wren-21"), QVSYS_E_TYPE_MISMATCH, QVSYS_E_TYPE_MISMATCH);
    // Link kind 3 is refused as a value by both calls, whereas 16, in the test of unknown
    // products, only leads to no product and so to E_NOTIMPL on creation.
    expectRefusal(byNumber(3, 0x7021), QVSYS_E_VALIDATION_VALUE, QVSYS_E_VALIDATION_VALUE);
}

TEST_F(NewItemClass, OnlyHardwareThatStandsForItselfCanBeCreated) {
    startLab(R"({"products": {"Oddity": {"class": "device", "capabilities": {"category": 20000}}}})");
    for (const char* name : {"Weir-C16", "Yarvo cable", "Task", "Channel"}) {
        SCOPED_TRACE(name);
        // A carrier and a slot are supplied, so the refusal cannot come from a missing place for
        // the item.
        expectRefusal(product(name, {{kCarrier, id("Switch1Dev1")}, {kSlot, 1}}), QVSYS_E_VALIDATION_VALUE,
                      E_NOTIMPL);
    }
    // This product is known by its class but has a category of 20000. Validation answers as for
    // the others, while creation gives E_FAIL and not E_NOTIMPL.
    expectRefusal(product("Oddity"), QVSYS_E_VALIDATION_VALUE, E_FAIL);
}

}  // namespace
}  // namespace host
