#include "standin/rig/Inspection.h"

#include <algorithm>

#include "standin/qzqtafu/Ledger.h"
#include "standin/qzqtafu/Text.h"
#include "standin/rig/Attempt.h"
#include "standin/rig/Network.h"
#include "standin/rig/Objects.h"
#include "standin/rig/Products.h"

namespace standin::rig {
namespace {

template <class Body>
auto look(Body body) noexcept {
    return attempt([&] {
        const StorageLock lock(*localStorage(), StorageLock::Mode::kRead);
        return body(localStorage()->contents);
    });
}

Identity identify(std::string name, const tSSGUID& guid) {
    return {std::move(name), guid, fromUtf8(guidText(guid))};
}

Identity identify(const StoredObject& object) {
    return identify(toUtf8(object.name), object.id);
}

std::string textOf(const Json& json, int indent) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

Outcome<Identity> tryFindObject(std::string_view name) noexcept {
    return look([&](const Contents& contents) { return identify(objectNamed(contents, name)); });
}

Outcome<Identity> tryFindProduct(std::string_view name) noexcept {
    return attempt([&] {
        const ProductPtr product = findProduct(productGuid(std::string(name)));
        if (!product) throw std::runtime_error(std::string(name) + ": is not a product of this rig");
        return identify(product->name, product->id);
    });
}

Outcome<std::vector<Identity>> tryListServedObjects() noexcept {
    return look([](const Contents& contents) {
        std::vector<Identity> served;
        for (const ObjectPtr& object : allObjects(contents)) {
            if (object->family().isHardware() && !object->iviSimulated) served.push_back(identify(*object));
        }
        std::ranges::sort(served, {}, &Identity::id);
        return served;
    });
}

Outcome<std::string> tryInspect(std::string_view name, std::string_view pointer) noexcept {
    return look([&](const Contents& contents) {
        const Json object = toJson(contents, objectNamed(contents, name));
        const Json::json_pointer field{std::string(pointer)};
        return textOf(object.contains(field) ? object.at(field) : Json(), -1);
    });
}

Outcome<std::string> trySnapshot() noexcept {
    return look([](const Contents& contents) {
        Json all = Json::object();
        for (const ObjectPtr& object : allObjects(contents)) {
            all[std::string(object->family().label)][toUtf8(object->name)] = toJson(contents, *object);
        }
        for (const RemoteSystem& system : remoteSystems()) all["remoteSystems"].push_back(toJson(system));
        return textOf(all, 1);
    });
}

std::vector<std::string> takeJournal() noexcept {
    return drainJournal();
}

Usage usage() noexcept {
    return currentUsage();
}

}  // namespace standin::rig
