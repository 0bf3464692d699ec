#include "standin/rig/Products.h"

#include "standin/qzqtafu/Rules.h"
#include "standin/qzqtafu/Text.h"
#include "standin/rig/Values.h"

namespace standin::rig {

const Family& readFamily(const Field& field) {
    const auto* family = std::ranges::find(kFamilies, valueOf<std::string>(field), &Family::label);
    field.expect(family != kFamilies.end(), "is not a storage class");
    return *family;
}

namespace {

Product readProduct(const std::string& name, const Field& field) {
    Record record(field);
    Product product;
    product.id = productGuid(name);
    product.name = name;
    product.family = readFamily(record.get("class"));
    readIfGiven(record, "number", product.number);
    readIfGiven(record, "withdrawn", product.withdrawn);

    product.capabilities[capabilities::kCategory] = static_cast<std::int32_t>(product.family.storageClass);
    product.capabilities[capabilities::kProductType] = Text{fromUtf8(name)};
    readIfGiven(record, "capabilities", product.capabilities, Vocabulary(kCapabilityTerms));

    if (product.family.storageClass == classes::kAccessory) {
        product.attributes[attributes::kAccessoryProduct] =
            valueOr<Text>(product.capabilities, capabilities::kProductType);
    }
    readIfGiven(record, "attributes", product.attributes, Vocabulary(kStoredTerms));
    readIfGiven(record, "device", product.device);

    if (const std::optional<Field> parts = record.find("builtIn")) {
        parts->forEachElement(
            [&](const Field& part) { product.builtIn.push_back(productGuid(valueOf<std::string>(part))); });
    }
    record.finish();
    return product;
}

}  // namespace

tSSGUID productGuid(const std::string& name) {
    return guidFromSeed("product " + name);
}

Catalogue readProducts(const Field& products) {
    Catalogue catalogue;
    products.forEachMember([&](const std::string& name, const Field& field) {
        catalogue[productGuid(name)] = std::make_shared<const Product>(readProduct(name, field));
    });
    products.forEachMember([&](const std::string& name, const Field& field) {
        const std::optional<Field> parts = Record(field).find("builtIn");
        if (!parts) return;
        parts->forEachElement([&](const Field& part) {
            part.expect(fitsInto(*readProductName(part, catalogue), *catalogue.at(productGuid(name))),
                        "does not fit into this product");
        });
    });
    return catalogue;
}

ProductPtr readProductName(const Field& field, const Catalogue& catalogue) {
    const auto found = catalogue.find(productGuid(valueOf<std::string>(field)));
    field.expect(found != catalogue.end(), "is not a product of this rig");
    return found->second;
}

}  // namespace standin::rig
