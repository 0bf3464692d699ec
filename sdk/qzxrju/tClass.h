// The object broker: classes found by name, and objects that are asked for their interfaces.
#pragma once

#include <cstdint>
#include <string>

#include "Linkage.h"

namespace nQZXRJ100 {

/// Names an interface. Each interface has its own as `___classID`.
enum class tClassID : std::uint32_t {};

class tClass;

class tObject {
public:
    virtual const tClass* getClass() const noexcept = 0;

    /// The object as the interface with that identifier, or null.
    virtual void* cast(tClassID id) noexcept = 0;

protected:
    ~tObject() = default;
};

/// Lives as long as the library that defines it.
class tClass {
public:
    /// Null, with a negative status, when there is no such class.
    QZXRJU_API static const tClass* forName(const std::string& name, std::int32_t& status) noexcept;

    virtual tClassID getID() const noexcept = 0;
    virtual tObject* newInstance(std::int32_t& status) const noexcept = 0;
    virtual void deleteInstance(tObject* instance, std::int32_t& status) const noexcept = 0;

protected:
    ~tClass() = default;
};

}  // namespace nQZXRJ100
