// The client through which one device is reached. Its user lets one thread at a time call it and the
// interfaces that it yields.
#pragma once

#include "Linkage.h"
#include "qzqtafu/Types.h"
#include "qzqtafu/iStorageSession.h"
#include "qzxrju/tClass.h"

namespace nQZWQJ100 {

using nQZQTAA100::tAttributeID;
using nQZTRQ100::tStatus2;

class iDeviceClient {
public:
    virtual void reset(tStatus2& status) = 0;
    virtual void selfTest(tStatus2& status) = 0;

    /// The object that offers an interface, to be cast to it; it belongs to the client. -89000 when the
    /// device lacks the interface.
    virtual nQZXRJ100::tObject* queryInterface(const nQZXRJ100::tClass* interfaceClass, tStatus2& status) = 0;

    virtual ~iDeviceClient() = default;
};

class iDeviceClientFactory {
public:
    /// The caller owns the client, which may outlive the factory.
    virtual iDeviceClient* createDeviceClient(nQZKVQ100::iStorageSession* session, const tSSGUID& device,
                                              tStatus2& status) = 0;

protected:
    ~iDeviceClientFactory() = default;
};

namespace nDeviceClient {

/// -229823 for a product that has no device client.
QZQTAFU_API iDeviceClientFactory* createDeviceClientFactory(nQZKVQ100::iStorageSession* session,
                                                            const tSSGUID& device, tStatus2& status);
QZQTAFU_API void destroyDeviceClientFactory(iDeviceClientFactory* factory, tStatus2& status);

}  // namespace nDeviceClient

}  // namespace nQZWQJ100
