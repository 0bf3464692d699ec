// The records that the lists of Tags.h are made of. They compare exactly, so one that holds a NaN differs
// from every record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nQZMorwen100 {

struct tTempSensorEntry {
    std::wstring name;
    double temperature = 0;  ///< NaN when none is available.
    double auxValue1 = 0;
    double auxValue2 = 0;
    std::int32_t reservedValue = -1;

    bool operator==(const tTempSensorEntry&) const = default;
};

struct tLedEntry {
    std::wstring name;
    std::uint32_t state = 0;

    bool operator==(const tLedEntry&) const = default;
};

struct tDigitalEntry {
    std::wstring line;
    std::int32_t value = 0;

    bool operator==(const tDigitalEntry&) const = default;
};

struct tAnalogOutputEntry {
    std::wstring channel;
    double value = 0;
    std::int32_t outputType = 0;

    bool operator==(const tAnalogOutputEntry&) const = default;
};

struct tPoweredSensorEntry {
    std::wstring name;
    bool enabled = false;
    double rangeLow = 0;
    double rangeHigh = 0;
    double level = 0;
    std::int32_t kindMask = 0;  ///< The kinds that the channel supports, one bit each.
    std::int32_t kind = 0;

    bool operator==(const tPoweredSensorEntry&) const = default;
};

struct tYARVOCableLink {
    std::uint32_t cableNumber = 0;
    std::wstring cable;  ///< The cable's identifier; empty when the board is on none.

    bool operator==(const tYARVOCableLink&) const = default;
};

/// One interface of a network device. The values pass through unchanged, so each field is only labelled with
/// the digits of the tag that it has on the device's own system.
struct tNetworkInterfaceRecord {
    std::wstring name;
    std::uint32_t variant = 0;
    std::uint32_t value02 = 0;
    std::uint32_t value03 = 0;
    std::wstring text04;
    std::uint32_t value05 = 0;
    std::uint32_t value06 = 0;
    std::wstring text07;
    std::wstring text09;
    std::wstring text0A;
    std::wstring text0B;
    std::uint32_t value11 = 0;
    std::uint32_t value17 = 0;
    std::uint32_t value48 = 0;
    std::wstring text37;
    std::uint32_t value0F = 0;
    std::uint32_t value10 = 0;
    bool has17 = false;
    bool has48 = false;

    bool operator==(const tNetworkInterfaceRecord&) const = default;
};

/// One member of every entry, for the driver calls that take parallel lists.
template <class Entry, class T>
std::vector<T> column(const std::vector<Entry>& entries, T Entry::*member) {
    std::vector<T> values;
    values.reserve(entries.size());
    for (const Entry& entry : entries) values.push_back(entry.*member);
    return values;
}

}  // namespace nQZMorwen100
