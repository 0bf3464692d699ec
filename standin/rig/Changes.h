// Changes the rig behind the module's back, as another tool or a person at the bench would. Objects are
// called by their present names, and `fields` is JSON as in a rig file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "standin/rig/Outcome.h"

namespace standin::rig {

struct Step {
    enum class Kind { kAdd, kEdit, kRename, kRemove };

    Kind kind;
    std::string object;
    std::string argument = {};
};

QUENTARIG_API Outcome<> tryCommit(const std::vector<Step>& steps) noexcept;

/// Changes that happen all or none, and reach the storage's listeners as one batch, step by step.
class [[nodiscard]] Batch {
public:
    /// An object that comes back under the same name has the same GUID.
    Batch& add(std::string name, std::string fields) {
        return then({kAdd, std::move(name), std::move(fields)});
    }

    /// Fields that are left out stay, and null removes. A change to "device" alone sends no event.
    Batch& edit(std::string name, std::string fields) {
        return then({kEdit, std::move(name), std::move(fields)});
    }

    Batch& rename(std::string name, std::string to) {
        return then({kRename, std::move(name), std::move(to)});
    }

    /// Its children go too, even if it is present.
    Batch& remove(std::string name) { return then({kRemove, std::move(name)}); }

    // These leave the object's children as they are.
    Batch& plug(std::string name) { return edit(std::move(name), R"({"present": true})"); }
    Batch& unplug(std::string name) { return edit(std::move(name), R"({"present": false})"); }

    Batch& setAttribute(std::string name, std::uint32_t attribute, const std::string& json) {
        return edit(std::move(name),
                    R"({"attributes": {")" + std::to_string(attribute) + "\":" + json + "}}");
    }

    void commit() const { tryCommit(steps_).orThrow(); }

private:
    using enum Step::Kind;

    Batch& then(Step step) {
        steps_.push_back(std::move(step));
        return *this;
    }

    std::vector<Step> steps_;
};

inline void add(const std::string& name, const std::string& fields) {
    Batch().add(name, fields).commit();
}
inline void edit(const std::string& name, const std::string& fields) {
    Batch().edit(name, fields).commit();
}
inline void rename(const std::string& name, const std::string& to) {
    Batch().rename(name, to).commit();
}
inline void remove(const std::string& name) {
    Batch().remove(name).commit();
}
inline void plug(const std::string& name) {
    Batch().plug(name).commit();
}
inline void unplug(const std::string& name) {
    Batch().unplug(name).commit();
}
inline void setAttribute(const std::string& name, std::uint32_t attribute, const std::string& json) {
    Batch().setAttribute(name, attribute, json).commit();
}

/// Returns once the storage's listeners have been told of everything that has been saved so far.
QUENTARIG_API void waitForEvents() noexcept;

}  // namespace standin::rig
