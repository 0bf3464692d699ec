#include "morwen/item/tQuentaItem.h"

#include <mutex>

#include "qzqtafu/Calibration.h"
#include "qzqtafu/nStorageSession.h"

namespace nQZMorwen100 {

using nQZWQJ100::iDeviceClient;
using nStatus::tStatusHolder;

namespace {

constexpr RaiseSite kProductDoesNotFit{"tQuentaItem", 79};
constexpr RaiseSite kProductNotServed{"tQuentaItem", 93};
constexpr RaiseSite kSelfTestModeNotOffered{"tQuentaItem", 391};
constexpr RaiseSite kSelfTestModeUnknown{"tQuentaItem", 394};
constexpr RaiseSite kResetModeNotOffered{"tQuentaItem", 431};
constexpr RaiseSite kResetModeUnknown{"tQuentaItem", 434};
constexpr RaiseSite kNoSelfCalibration{"tQuentaItem", 444};

// The framework knows the modes up to these. The driver offers only the default.
constexpr std::int32_t kDefaultMode = 0;
constexpr std::int32_t kLastSelfTestMode = 1;
constexpr std::int32_t kLastResetMode = 2;

void requireDefaultMode(std::int32_t mode, std::int32_t lastKnown, RaiseSite notOffered, RaiseSite unknown) {
    if (mode == kDefaultMode) return;
    throw expkit::InvalidModeException(mode > kDefaultMode && mode <= lastKnown ? notOffered : unknown);
}

}  // namespace

tNewItem tQuentaItem::create(const ItemContext& context, const std::vector<tSSGUID>& classes,
                             const tNewItemRequest& request) {
    tCreation creation(context, request);
    const std::vector<tSSGUID> sources = createProduct(creation, classes.front());
    creation.configure<tQuentaItem>(sources.front(), classes.front());
    return creation.finish(sources, classes.front());
}

std::vector<tSSGUID> tQuentaItem::createProduct(const tCreation& creation, const tSSGUID& productClass) {
    tWriter writer = creation.openSandboxWriter();
    const bool simulated = creation.readSimulated();
    tSSGUID object = checked([&](tStatus2& status) {
        return nQZKVQ100::nStorageSessionMultiClass::createProduct(writer, productClass, simulated, status);
    });
    if (object == kNullGuid) object = creation.createModule(writer, productClass, kProductDoesNotFit);
    object = creation.save(writer, object, kProductNotServed);

    std::vector<tSSGUID> sources =
        checked([&](tStatus2& status) { return writer.getChildren(object, status); });
    sources.insert(sources.begin(), object);
    return sources;
}

bool tQuentaItem::rename(const std::wstring& newName, std::uint32_t flags, ItemId& otherItem) {
    const bool renamed = part<tObjectAttributes>().rename(newName, flags, otherItem);
    if (renamed) markStale();
    return renamed;
}

void tQuentaItem::deleteItem(std::int32_t mode, bool& hadChildren, std::wstring& message) {
    bool released = false;
    try {
        part<tObjectAttributes>().deleteObject(mode, hadChildren, message, released);
    } catch (...) {
        if (released) notifyChanged();
        throw;
    }
}

void tQuentaItem::selfTest(std::int32_t mode, bool& result, std::wstring& message) {
    result = false;
    requireDefaultMode(mode, kLastSelfTestMode, kSelfTestModeNotOffered, kSelfTestModeUnknown);
    tStatus2 status;
    runOnClient(&iDeviceClient::selfTest, status);
    conclude(status, &message);
}

void tQuentaItem::reset(std::int32_t mode, std::wstring& message) {
    requireDefaultMode(mode, kLastResetMode, kResetModeNotOffered, kResetModeUnknown);
    tStatus2 status;
    tReader(subject().context.session, status).isInInvalidState(subject().object, status, status);
    runOnClient(&iDeviceClient::reset, status);
    conclude(status, &message);
}

void tQuentaItem::selfCalibrate(std::wstring& message) {
    if (!part<tCalibrationAttributes>().supportsSelfCalibration()) {
        throw expkit::NotImplException(kNoSelfCalibration);
    }
    const std::wstring name =
        openReader(subject().context.session).getName(subject().object, tIgnoredStatus());
    tStatus2 status;
    nQZKVQA100::QVAPISelfCalibrate({}, name, status);
    conclude(status, &message);
}

tStatus2 tQuentaItem::runFirmware(auto&& operation) {
    tStatus2 status;
    getDeviceHandle(status);
    if (status.isNotFatal()) operation(part<tFirmwareAttributes>(), status);
    return status;
}

std::wstring tQuentaItem::beginFirmwareSession(bool flag, std::uint32_t value) {
    std::wstring session;
    const tStatus2 outcome = runFirmware([&](auto& firmware, tStatus2& status) {
        session = firmware.beginFirmwareSession(flag, value, status);
    });
    conclude(outcome, nullptr);
    return session;
}

void tQuentaItem::writeFirmwareImage(const std::wstring& session, bool flag, const std::wstring& imageName,
                                     const expkit::BinaryImageHandle& image) {
    tStatusHolder::checkAndThrow(runFirmware([&](auto& firmware, tStatus2& status) {
        firmware.writeFirmwareImage(session, flag, imageName, image, status);
    }));
}

void tQuentaItem::firmwareSessionOperation(const std::wstring& session, bool flag, const std::wstring& text) {
    tStatusHolder::checkAndThrow(runFirmware(
        [&](auto& firmware, tStatus2& status) { firmware.sendFirmwareString(session, flag, text, status); }));
}

void tQuentaItem::endFirmwareSession(const std::wstring& session) {
    tStatusHolder::checkAndThrow(
        runFirmware([&](auto& firmware, tStatus2& status) { firmware.endFirmwareSession(session, status); }));
}

void tQuentaItem::queryFirmwareManager(std::uint32_t& state, std::int32_t& progress, std::wstring& message) {
    const tStatus2 outcome = runFirmware(
        [&](auto& firmware, tStatus2& status) { firmware.queryFirmwareManager(state, progress, status); });
    conclude(outcome, &message);
}

void tQuentaItem::runOnClient(void (iDeviceClient::*operation)(tStatus2&), tStatus2& status) {
    getDeviceHandle(status);
    const std::scoped_lock device(subject().device.lock);
    if (iDeviceClient* const client = subject().device.client.get()) (client->*operation)(status);
}

void tQuentaItem::conclude(const tStatus2& outcome, std::wstring* message) {
    if (part<tObjectAttributes>().refreshNetworkState(outcome.code)) notifyChanged();
    tStatusHolder::checkAndThrow(outcome, subject().context.strings, message);
}

}  // namespace nQZMorwen100
