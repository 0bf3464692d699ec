// A value in a rig's JSON together with the path that leads to it, so that a mistake can be pointed out.
// No message quotes a value: it might be a password.
#pragma once

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace standin::rig {

using Json = nlohmann::json;

/// Throws std::runtime_error with the line of a syntax error.
Json parseJson(std::string_view text);

struct Field {
    const Json& json;
    std::string path;

    [[noreturn]] void fail(std::string_view problem) const;

    void expect(bool condition, std::string_view problem) const {
        if (!condition) fail(problem);
    }

    Field child(const std::string& key, const Json& value) const;

    template <class Visit>
    void forEachMember(Visit visit) const {
        expect(json.is_object(), "must be an object");
        for (const auto& [key, value] : json.items()) visit(key, child(key, value));
    }

    template <class Visit>
    void forEachElement(Visit visit) const {
        expect(json.is_array(), "must be a list");
        for (std::size_t i = 0; i < json.size(); ++i) visit(child(std::to_string(i), json[i]));
    }
};

/// A JSON object with fixed keys. Any of them may have a "note" for its human readers.
class Record {
public:
    explicit Record(Field field);

    std::optional<Field> find(const std::string& key);
    Field get(const std::string& key);

    /// Refuses any key that has not been asked for, which is most likely misspelt.
    void finish() const;

private:
    Field field_;
    std::set<std::string> asked_{"note"};
};

}  // namespace standin::rig
