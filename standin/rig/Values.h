// The plain values of a rig, from JSON and to it. Reading lays the JSON over what is there: a field that is
// left out stays as it was, and null removes.
#pragma once

#include <cstdint>
#include <string>

#include "standin/qzqtafu/Device.h"
#include "standin/rig/Field.h"
#include "standin/rig/Vocabulary.h"

namespace standin::rig {

void read(const Field& field, bool& value);
void read(const Field& field, std::int32_t& value);
void read(const Field& field, std::uint32_t& value);
void read(const Field& field, double& value);
void read(const Field& field, std::string& value);
void read(const Field& field, std::wstring& value);
void read(const Field& field, Names& names);
void read(const Field& field, Attributes& attributes, Vocabulary vocabulary);
void read(const Field& field, DeviceState& device);

template <class T, class... How>
void readIfGiven(Record& record, const std::string& key, T& value, How... how) {
    if (const std::optional<Field> field = record.find(key)) read(*field, value, how...);
}

template <class T>
T valueOf(const Field& field) {
    T value{};
    read(field, value);
    return value;
}

Json toJson(const Attributes& attributes, Vocabulary vocabulary);

/// A password shows as a digest only.
Json toJson(DeviceState device);

}  // namespace standin::rig
