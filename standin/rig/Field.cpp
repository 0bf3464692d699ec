#include "standin/rig/Field.h"

#include <algorithm>
#include <utility>

namespace standin::rig {

Json parseJson(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& error) {
        const auto line = 1 + std::ranges::count(text.substr(0, error.byte - 1), '\n');
        throw std::runtime_error("line " + std::to_string(line) + ": is not valid JSON");
    } catch (const Json::out_of_range&) {
        throw std::runtime_error("holds a number that is too large");
    }
}

void Field::fail(std::string_view problem) const {
    std::string where = path;
    std::ranges::replace(where, '\n', ' ');
    throw std::runtime_error((where.empty() ? where : where + ": ") + std::string(problem));
}

Field Field::child(const std::string& key, const Json& value) const {
    return {value, path.empty() ? key : path + '.' + key};
}

Record::Record(Field field) : field_(std::move(field)) {
    field_.expect(field_.json.is_object(), "must be an object");
}

std::optional<Field> Record::find(const std::string& key) {
    const auto found = field_.json.find(key);
    if (found == field_.json.end()) return std::nullopt;
    asked_.insert(key);
    return field_.child(key, *found);
}

Field Record::get(const std::string& key) {
    std::optional<Field> found = find(key);
    if (!found) field_.child(key, field_.json).fail("is missing");
    return *found;
}

void Record::finish() const {
    field_.forEachMember([&](const std::string& key, const Field& member) {
        member.expect(asked_.contains(key), "is not a known field");
    });
}

}  // namespace standin::rig
