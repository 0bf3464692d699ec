// Questions about a product class and about a storage object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "morwen/driver/ItemContext.h"
#include "morwen/driver/Types.h"

namespace nQZMorwen100::nDeviceQueries {

inline constexpr std::wstring_view kDefaultVendorName = L"Halvern";
inline constexpr std::wstring_view kProductNamePrefix = L"QZ ";

/// The product class whose capabilities are asked for. Asked for an item, it notes a read that fails in the
/// item's subject, so that the item is read again.
class tProductOf {
public:
    tProductOf(const tSSGUID& productClass) noexcept : productClass_(productClass) {}
    tProductOf(const tItemSubject& subject) noexcept
        : productClass_(subject.productClass), subject_(&subject) {}

    const tSSGUID& productClass() const noexcept { return productClass_; }
    void note(const tStatus2& status) const noexcept {
        if (subject_) noteFailedRead(*subject_, status);
    }

private:
    const tSSGUID& productClass_;
    const tItemSubject* subject_ = nullptr;
};

// A class that lacks the attribute, and a table that cannot be read, both give the default.
bool getClassBoolAttribute(tProductOf product, tAttributeID attribute, bool byDefault = false);
std::int32_t getClassI32Attribute(tProductOf product, tAttributeID attribute, std::int32_t byDefault = 0);
std::uint32_t getClassU32Attribute(tProductOf product, tAttributeID attribute, std::uint32_t byDefault = 0);
std::wstring getClassStringAttribute(tProductOf product, tAttributeID attribute,
                                     std::wstring_view byDefault = {});
std::vector<std::wstring> getClassStringVtrAttribute(tProductOf product, tAttributeID attribute);
std::vector<double> getClassF64VtrAttribute(tProductOf product, tAttributeID attribute);

/// nStorageClass::kNone for a class that has no category.
tStorageClass getCategory(tProductOf product);

/// What the product plugs into; nBusKind::kNone for a class that does not say.
tBusType getBusKind(tProductOf product);

bool isCategoryGroupA(tProductOf product);
bool isCategoryGroupB(tProductOf product);

// These two throw UnexpectedException for a category that cannot be created.
bool getCategoryFlag(tProductOf product);
/// A read of the storage that fails is answered in `status`.
bool isDeletable(const tReader& reader, const tSSGUID& object, tProductOf product, tStatus2& status);

/// Whether the object is one that the expert serves as an item. False, with the error, when it cannot be
/// told.
bool isServed(const tReader& reader, const tSSGUID& object, tStatus2& status);

/// Whether the object is served, gone or not served, or could not be looked at now.
enum class tStanding { kServed, kNotServed, kUnreadable };
tStanding getStanding(const tReader& reader, const tSSGUID& object);

std::vector<tSSGUID> getDependents(const tReader& reader, const tSSGUID& object, tStorageClass dependentClass,
                                   tStatus2& status);

struct tNameAndPresence {
    std::wstring name;
    bool present;
};

/// Opens a reader of its own, and reports into the status.
tNameAndPresence getNameAndPresence(iStorageSession* session, const tSSGUID& object, tStatus2& status);

// These open a reader of their own, and throw QuentaException when that fails.
bool isSimulated(iStorageSession* session, const tSSGUID& object);
/// A failed answer is noted in the subject.
bool isSimulated(const tItemSubject& subject);
bool isBackingStoreType(iStorageSession* session);
std::wstring getDeviceName(iStorageSession* session, const tSSGUID& object);

/// The text with the maker's prefix in front, unless it is empty or has it.
std::wstring getDisplayProductName(std::wstring productText);

/// Records that an attribute holds another type than its reader needs.
void setWrongAttributeType(tStatus2& status) noexcept;

/// A storage attribute that has to be a T; zero or empty, with an error in the status, when it is not.
template <class T>
T getStorageAttribute(const tReader& reader, const tSSGUID& object, tAttributeID attribute,
                      tStatus2& status) {
    const auto value = reader.getAttributeValue(object, attribute, status);
    if (const T* typed = value.as<T>()) return *typed;
    setWrongAttributeType(status);
    return {};
}

}  // namespace nQZMorwen100::nDeviceQueries
