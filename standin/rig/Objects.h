// The "objects" of a rig: how they get from JSON into the storage, and back.
#pragma once

#include <string>
#include <string_view>

#include "standin/qzqtafu/Transaction.h"
#include "standin/rig/Field.h"

namespace standin::rig {

/// Looks among the hardware first, then in the other namespaces. Throws when nothing has the name.
const StoredObject& objectNamed(const Contents& contents, std::string_view name);

/// Every object, by storage class.
std::vector<ObjectPtr> allObjects(const Contents& contents);

/// Adds the object as its product makes it. Its other fields wait for editObject, as they may name objects
/// that have yet to be added.
tSSGUID addObject(Transaction& storage, const std::string& name, const Field& field,
                  const Catalogue& catalogue);

void editObject(Transaction& storage, tSSGUID id, const Field& field);

Json toJson(const Contents& contents, const StoredObject& object);

}  // namespace standin::rig
