// The module's expert as the framework holds it, with a thin call for every method. A call passes on what
// the expert answered; only `find` and `read` throw for a refusal. Items are called by their identifiers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qzcfghub/IqvSysExpert.h"
#include "standin/com/Ptr.h"
#include "tools/host/Bag.h"
#include "tools/host/LoadedModule.h"
#include "tools/host/Reply.h"

namespace host {

using ItemId = std::wstring;

struct Renamed {
    bool renamedOther = false;
    ItemId otherItem = {};
};

struct FirmwareState {
    ULONG state = 0;
    LONG progress = 0;
};

class Expert {
public:
    struct Interfaces {
        standin::com::Ptr<IqvSysExpert3> main;
        standin::com::Ptr<IqvSysExpertPlugPlay> plugPlay;
        standin::com::Ptr<IqvSysExpertDiagnostic2> diagnostic;
        standin::com::Ptr<IqvSysExpertCreateDelete> createDelete;
        standin::com::Ptr<IqvSysExpertFirmware> firmware;
        standin::com::Ptr<IqvSysExpertImportExport> importExport;
    };

    /// Loads the module and has it create an expert, not yet initialised; throws when it cannot. The module
    /// is unloaded with this object, so the bags that the expert has handed out have to go first.
    Expert();

    const Interfaces& interfaces() const noexcept { return interfaces_; }

    Reply initialize() const;
    Reply uninitialize() const;
    Reply setSink(IqvSysNotificationHandler* sink) const;
    Reply setLanguage(ULONG languageId) const;

    Answer<GUID> expertId() const;
    Answer<std::wstring> displayName() const;
    Answer<std::wstring> versionString() const;
    Answer<std::wstring> shortName() const;

    Answer<std::vector<ItemId>> itemIds() const;
    Answer<std::vector<Bag>> allProperties() const;
    Answer<Bag> properties(const ItemId& item) const;
    Answer<Bag> propertiesForTags(const ItemId& item, const Tags& tags, bool asynchronous = false) const;
    Answer<Tags> dynamicTags(const ItemId& item) const;
    Answer<Tags> exportTags(const ItemId& item) const;

    Answer<Renamed> rename(const ItemId& item, const std::wstring& name, ULONG option = 0) const;
    Answer<Tags> validate(const ItemId& item, const Bag& request) const;
    Answer<ULONG> apply(const ItemId& item, const Bag& request) const;

    Answer<ULONG> selfTest(const ItemId& item, ULONG mode = 0) const;
    Reply reset(const ItemId& item, ULONG mode = 0) const;
    Reply selfCalibrate(const ItemId& item) const;

    Answer<Tags> validateCreate(const Bag& request) const;
    Answer<Bag> create(const Bag& request) const;
    Answer<ULONG> remove(const ItemId& item, LONG mode = 0) const;
    Answer<std::vector<ItemId>> importItem(const Bag& request) const;

    Answer<std::wstring> beginFirmware(const ItemId& item, bool flag = false, LONG value = 0) const;
    Reply writeFirmware(const ItemId& item, const std::wstring& session, const std::wstring& imageName,
                        std::vector<std::uint8_t> image, bool flag = false) const;
    Reply firmwareOperation(const ItemId& item, const std::wstring& session, const std::wstring& argument,
                            bool flag = false) const;
    Reply endFirmware(const ItemId& item, const std::wstring& session) const;
    Answer<FirmwareState> queryFirmware(const ItemId& item) const;

    /// Validates, and applies what has passed.
    Reply write(const ItemId& item, const Bag& request) const;

    /// The item that the user knows by this name.
    ItemId find(const std::wstring& name) const;

    /// Every property of the item, the dynamic ones freshly read.
    Bag read(const ItemId& item) const;

private:
    LoadedModule module_;
    Interfaces interfaces_;
};

}  // namespace host
