#include "standin/qzqtafu/Rules.h"
#include "standin/qzqtafu/View.h"

namespace nQZKVQ100 {

using namespace standin;

namespace {

/// `makeValue` runs inside the frame, as copying a value may fail.
template <class MakeValue>
void setAttribute(std::string_view call, Writer& writer, const tSSGUID& id, tAttributeID attribute,
                  tStatus2& status, MakeValue makeValue) noexcept {
    writeCall(call, writer, status, [&](Transaction& transaction) {
        transaction.edit(id, [&](StoredObject& object) { object.attributes[attribute] = makeValue(); });
    });
}

}  // namespace

tStorageSessionWriterWithLock::tStorageSessionWriterWithLock(iStorageSession* session, tStatus2& status)
    : Reader(openView("openWriter", session, StorageLock::Mode::kWrite, status)) {}

void Writer::setName(const tSSGUID& object, const std::wstring& name, std::uint32_t flag, tStatus2& status) {
    writeCall("setName", *this, status,
              [&](Transaction& transaction) { transaction.rename(object, name, flag == 1); });
}

void Writer::setAttributeBool(const tSSGUID& object, tAttributeID attribute, bool value, tStatus2& status) {
    setAttribute("setAttributeBool", *this, object, attribute, status, [&] { return value; });
}

void Writer::setAttributeU32(const tSSGUID& object, tAttributeID attribute, std::uint32_t value,
                             tStatus2& status) {
    setAttribute("setAttributeU32", *this, object, attribute, status, [&] { return value; });
}

void Writer::setAttributeString(const tSSGUID& object, tAttributeID attribute, const std::wstring& value,
                                tStatus2& status) {
    setAttribute("setAttributeString", *this, object, attribute, status, [&] { return Text{value}; });
}

void Writer::setAttributeStringVtr(const tSSGUID& object, tAttributeID attribute, const Names& value,
                                   tStatus2& status) {
    setAttribute("setAttributeStringVtr", *this, object, attribute, status, [&] { return value; });
}

void Writer::setAttributeF64Vtr(const tSSGUID& object, tAttributeID attribute,
                                const std::vector<double>& value, tStatus2& status) {
    setAttribute("setAttributeF64Vtr", *this, object, attribute, status, [&] { return value; });
}

void Writer::setAttributeValue(const tSSGUID& object, tAttributeID attribute,
                               const nQZYBJ100::tValuePtr& value, tStatus2& status) {
    setAttribute("setAttributeValue", *this, object, attribute, status, [&] { return value.variant(); });
}

void Writer::setSimulation(const tSSGUID& object, bool simulated, tStatus2& status) {
    writeCall("setSimulation", *this, status, [&](Transaction& transaction) {
        transaction.edit(object, [&](StoredObject& edited) { edited.simulated = simulated; });
    });
}

void Writer::deleteObject(const tSSGUID& object, std::uint32_t flag, tStatus2& status) {
    writeCall("deleteObject", *this, status, [&](Transaction& transaction) {
        require(canBeDeleted(transaction.contents().at(object)), statuses::kPresentCannotBeDeleted);
        require(flag == 1 || transaction.contents().childrenOf(object).empty(), statuses::kInvalidArgument);
        transaction.remove(object);
    });
}

void Writer::save(tStatus2& status) {
    writeCall("save", *this, status, [](Transaction& transaction) { transaction.save(); });
}

}  // namespace nQZKVQ100
