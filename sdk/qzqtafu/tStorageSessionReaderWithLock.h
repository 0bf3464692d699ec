// A read view of a storage, which holds the storage's read lock for as long as it lives. It belongs to the
// thread that opened it. One that failed to open may still be called, and fails every call.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Linkage.h"
#include "qzqtafu/Types.h"
#include "qzqtafu/iStorageSession.h"
#include "qzqtafu/tValue.h"

namespace nQZKVQ100 {

class QZQTAFU_API tStorageSessionReaderWithLock {
public:
    tStorageSessionReaderWithLock(iStorageSession* session, tStatus2& status);
    tStorageSessionReaderWithLock(tStorageSessionReaderWithLock&& other) noexcept
        : view_(std::exchange(other.view_, nullptr)) {}
    tStorageSessionReaderWithLock& operator=(tStorageSessionReaderWithLock&&) = delete;
    ~tStorageSessionReaderWithLock();

    tURL getHostURL(tStatus2& status) const;
    std::vector<tStorageClass> getSupportedStorageClasses(tStatus2& status) const;
    void appendObjectsForStorageClass(tStorageClass storageClass, std::vector<tSSGUID>& objects,
                                      tStatus2& status) const;

    tStorageClass getStorageClassForObject(const tSSGUID& object, tStatus2& status) const;
    tSSGUID getClassIDForObject(const tSSGUID& object, tStatus2& status) const;
    /// The zero GUID when the object has no parent.
    tSSGUID getParent(const tSSGUID& object, tStatus2& status) const;
    std::vector<tSSGUID> getChildren(const tSSGUID& object, tStatus2& status) const;

    std::wstring getName(const tSSGUID& object, tStatus2& status) const;
    tSSGUID getObjectGUIDFromName(tStorageClass storageClass, const std::wstring& name,
                                  tStatus2& status) const;
    bool isNameInUse(tStorageClass storageClass, const std::wstring& name, tSSGUID& holder,
                     tStatus2& status) const;
    std::wstring getUniqueName(tStorageClass storageClass, const std::wstring& base, tStatus2& status) const;

    bool getAttributeBool(const tSSGUID& object, tAttributeID attribute, tStatus2& status) const;
    std::uint32_t getAttributeU32(const tSSGUID& object, tAttributeID attribute, tStatus2& status) const;
    std::wstring getAttributeString(const tSSGUID& object, tAttributeID attribute, tStatus2& status) const;
    std::vector<std::wstring> getAttributeStringVtr(const tSSGUID& object, tAttributeID attribute,
                                                    tStatus2& status) const;
    /// The caller checks the value's type.
    nQZYBJ100::tValuePtr getAttributeValue(const tSSGUID& object, tAttributeID attribute,
                                           tStatus2& status) const;

    bool isSimulated(const tSSGUID& object, tStatus2& status) const;
    bool isDeletable(const tSSGUID& object, tStatus2& status) const;

    // These answer true with the reason in `reason`, which may be the same object as `status`. An invalid
    // object cannot be used as it is; an illegal one contradicts the rest of the storage.
    bool isInInvalidState(const tSSGUID& object, tStatus2& reason, tStatus2& status) const;
    bool isInIllegalState(const tSSGUID& object, tStatus2& reason, tStatus2& status) const;

    /// The library's own state; null when the view failed to open.
    struct tView;
    tView* view() const noexcept { return view_; }

protected:
    explicit tStorageSessionReaderWithLock(tView* view) noexcept : view_(view) {}

private:
    tView* view_;
};

}  // namespace nQZKVQ100
