// Writes to a storage, under its write lock. They are made in place, and undone from a log unless they are
// committed, so their cost does not depend on how much the storage holds.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "Linkage.h"
#include "standin/qzqtafu/ChangeQueue.h"
#include "standin/qzqtafu/Storage.h"

namespace standin {

class QZQTAFU_API Transaction {
public:
    explicit Transaction(Storage& storage) : lock_(storage, StorageLock::Mode::kWrite), storage_(storage) {}
    ~Transaction();

    const Contents& contents() const noexcept { return storage_.contents; }

    /// Adds the object, or replaces the one with its GUID.
    void put(StoredObject object);

    template <class Edit>
    void edit(const tSSGUID& id, Edit change) {
        StoredObject object = contents().at(id);
        change(object);
        put(std::move(object));
    }

    /// Cables and connections follow the new name; channels do if `channelsFollow` is set.
    void rename(const tSSGUID& id, const std::wstring& name, bool channelsFollow);

    /// Removes the object and its descendants, and disconnects whatever hardware was connected to them.
    void remove(const tSSGUID& id);

    /// Puts the device on the cable, or takes it off.
    void setOnCable(const tSSGUID& cable, const std::wstring& device, bool connected);

    /// The net effect of the writes since writeCount() answered `first`.
    Changes changesSince(std::size_t first) const;
    std::size_t writeCount() const noexcept { return undoLog_.size(); }

    /// Commits the writes, unless one of them misplaces an object of the local storage.
    void save();

    /// Commits the writes unchecked, and tells the listeners of `changes`.
    void commit(Changes changes);

private:
    void replace(tSSGUID id, ObjectPtr object);

    /// Gives each object that was added a new GUID, and its children their parent's.
    void renumberAdded();

    StorageLock lock_;
    Storage& storage_;

    /// Each written object as it was before; null if new.
    std::vector<std::pair<tSSGUID, ObjectPtr>> undoLog_;
};

/// A GUID that no object has had before.
tSSGUID freshGuid();

}  // namespace standin
