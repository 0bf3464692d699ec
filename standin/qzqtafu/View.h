// What stands behind a reader or a writer, and the frames for the calls that go through one.
#pragma once

#include <optional>
#include <string_view>

#include "qzqtafu/tStorageSessionWriterWithLock.h"
#include "standin/qzqtafu/Entry.h"
#include "standin/qzqtafu/Transaction.h"

struct nQZKVQ100::tStorageSessionReaderWithLock::tView {
    explicit tView(standin::Storage& viewed) noexcept : storage(viewed) {}

    standin::Storage& storage;

    // A reader has the first, a writer the second.
    std::optional<standin::StorageLock> lock;
    std::optional<standin::Transaction> transaction;
};

namespace standin {

using Reader = nQZKVQ100::tStorageSessionReaderWithLock;
using Writer = nQZKVQ100::tStorageSessionWriterWithLock;

/// Null, with the reason in the status, on failure. The reader that is given the view owns it.
Reader::tView* openView(std::string_view call, nQZKVQ100::iStorageSession* session, StorageLock::Mode mode,
                        tStatus2& status) noexcept;

inline Reader::tView& viewOf(const Reader& reader) {
    require(reader.view() != nullptr, statuses::kNotOpen);
    return *reader.view();
}

inline const Family& familyOf(tStorageClass storageClass) {
    const Family* family = findFamily(storageClass);
    require(family != nullptr, statuses::kInvalidArgument);
    return *family;
}

template <class Body>
auto readCall(std::string_view call, const Reader& reader, tStatus2& status, Body body) noexcept {
    return driverCall(call, status, [&] { return body(std::as_const(viewOf(reader).storage.contents)); });
}

template <class Body>
auto objectCall(std::string_view call, const Reader& reader, const tSSGUID& object, tStatus2& status,
                Body body) noexcept {
    return readCall(call, reader, status,
                    [&](const Contents& contents) { return body(contents.at(object)); });
}

template <class Body>
auto writeCall(std::string_view call, Writer& writer, tStatus2& status, Body body) noexcept {
    return driverCall(call, status, [&] { return body(viewOf(writer).transaction.value()); });
}

}  // namespace standin
