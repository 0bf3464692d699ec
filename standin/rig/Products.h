// The "products" of a rig.
#pragma once

#include <string>

#include "standin/qzqtafu/Catalogue.h"
#include "standin/rig/Field.h"

namespace standin::rig {

tSSGUID productGuid(const std::string& name);

/// The storage class that the field names, as a product's "class" does.
const Family& readFamily(const Field& field);

Catalogue readProducts(const Field& products);

/// The product that the field names.
ProductPtr readProductName(const Field& field, const Catalogue& catalogue);

}  // namespace standin::rig
