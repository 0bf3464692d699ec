#include "qzqtafu/Channels.h"

#include <algorithm>
#include <sstream>

#include "standin/qzqtafu/DeviceAccess.h"

namespace nQZKVQA100 {

using namespace standin;

namespace {

constexpr wchar_t kChannelSeparator = L',';

std::wstring fullName(const DeviceAccess& device, const std::wstring& channel) {
    return device.object.name + L'/' + channel;
}

std::wstring deviceOf(const std::wstring& channel) {
    return channel.substr(0, channel.find(L'/'));
}

template <class Channel>
Names fullNames(const DeviceAccess& device, const std::vector<Channel>& channels) {
    Names names;
    for (const Channel& channel : channels) names.push_back(fullName(device, channel.name));
    return names;
}

template <class Channel>
Channel& findChannel(const DeviceAccess& device, std::vector<Channel>& channels, const std::wstring& name) {
    const auto found = std::ranges::find(channels, folded(name), [&](const Channel& channel) {
        return folded(fullName(device, channel.name));
    });
    require(found != channels.end(), statuses::kInvalidArgument);
    return *found;
}

void getLines(std::string_view call, const std::wstring& device, std::int32_t DigitalLine::*field,
              Names& names, std::vector<std::int32_t>& values, tStatus2& status) noexcept {
    namedDeviceCall(call, device, status, [&](const DeviceAccess& found) {
        names = fullNames(found, found.state.digitalLines);
        values.clear();
        for (const DigitalLine& line : found.state.digitalLines) values.push_back(line.*field);
        if (found.state.losesPowerUpValue && !values.empty()) values.pop_back();
    });
}

void setLines(std::string_view call, const std::wstring& device, std::int32_t DigitalLine::*field,
              const Names& names, const std::vector<std::int32_t>& values, tStatus2& status) noexcept {
    namedDeviceCall(call, device, status, [&](const DeviceAccess& found) {
        require(names.size() == values.size(), statuses::kInvalidArgument);
        std::vector<DigitalLine> lines = found.state.digitalLines;
        for (std::size_t i = 0; i < names.size(); ++i) findChannel(found, lines, names[i]).*field = values[i];
        found.state.digitalLines = std::move(lines);
        found.journal();
    });
}

}  // namespace

void get231E(const std::wstring& device, Names& analogInputs, tStatus2& status) {
    namedDeviceCall("get231E", device, status, [&](const DeviceAccess& found) {
        analogInputs.clear();
        for (const auto& input : found.state.analogInputs)
            analogInputs.push_back(fullName(found, input.first));
    });
}

void get231F(const std::wstring& device, Names& analogOutputs, tStatus2& status) {
    namedDeviceCall("get231F", device, status, [&](const DeviceAccess& found) {
        analogOutputs = fullNames(found, found.state.analogOutputs);
    });
}

void get2320(const std::wstring& device, Names& digitalLines, tStatus2& status) {
    namedDeviceCall("get2320", device, status, [&](const DeviceAccess& found) {
        digitalLines = fullNames(found, found.state.digitalLines);
    });
}

void cpVectorToStringWc(const Names& channels, std::wstring& text, tStatus2& status) {
    driverCall("cpVectorToStringWc", status, [&] {
        text.clear();
        for (const std::wstring& channel : channels) {
            if (!text.empty()) text += kChannelSeparator;
            text += channel;
        }
    });
}

void QVAPIGetPowerUpStatesDigital(const std::wstring&, const std::wstring& device, Names& lines,
                                  std::vector<std::int32_t>& states, tStatus2& status) {
    getLines("QVAPIGetPowerUpStatesDigital", device, &DigitalLine::state, lines, states, status);
}

void QVAPISetPowerUpStatesDigital(const std::wstring&, const std::wstring& device, const Names& lines,
                                  const std::vector<std::int32_t>& states, tStatus2& status) {
    setLines("QVAPISetPowerUpStatesDigital", device, &DigitalLine::state, lines, states, status);
}

void QVAPIGetPullUpPullDownDigital(const std::wstring&, const std::wstring& device, Names& lines,
                                   std::vector<std::int32_t>& settings, tStatus2& status) {
    getLines("QVAPIGetPullUpPullDownDigital", device, &DigitalLine::pull, lines, settings, status);
}

void QVAPISetPullUpPullDownDigital(const std::wstring&, const std::wstring& device, const Names& lines,
                                   const std::vector<std::int32_t>& settings, tStatus2& status) {
    setLines("QVAPISetPullUpPullDownDigital", device, &DigitalLine::pull, lines, settings, status);
}

void QVAPIGetPowerUpStatesDigitalLogicFamily(const std::wstring&, const std::wstring& device,
                                             std::int32_t& family, tStatus2& status) {
    namedDeviceCall("QVAPIGetPowerUpStatesDigitalLogicFamily", device, status,
                    [&](const DeviceAccess& found) { family = found.state.logicFamily; });
}

void QVAPISetPowerUpStatesDigitalLogicFamily(const std::wstring&, const std::wstring& device,
                                             std::int32_t family, tStatus2& status) {
    namedDeviceCall("QVAPISetPowerUpStatesDigitalLogicFamily", device, status,
                    [&](const DeviceAccess& found) {
                        found.state.logicFamily = family;
                        found.journal(family);
                    });
}

void QVAPIGetSubsetPowerUpStatesWithOutputTypeStaticAO(const std::wstring&, const std::wstring& channelText,
                                                       Names& channels, std::vector<double>& values,
                                                       std::vector<std::int32_t>& outputTypes,
                                                       tStatus2& status) {
    constexpr std::string_view kCall = "QVAPIGetSubsetPowerUpStatesWithOutputTypeStaticAO";
    driverCall(kCall, status, [&] {
        channels.clear();
        values.clear();
        outputTypes.clear();
        std::wistringstream text(channelText);
        for (std::wstring name; std::getline(text, name, kChannelSeparator);) {
            accessNamedDevice(kCall, deviceOf(name), [&](const DeviceAccess& found) {
                const AnalogOutput& output = findChannel(found, found.state.analogOutputs, name);
                channels.push_back(name);
                if (!found.state.losesPowerUpValue || text.good()) values.push_back(output.value);
                outputTypes.push_back(output.type);
            });
        }
    });
}

void QVAPISetSubsetPowerUpStatesWithOutputTypeStaticAO(const std::wstring&, const Names& channels,
                                                       const std::vector<double>& values,
                                                       const std::vector<std::int32_t>& outputTypes,
                                                       tStatus2& status) {
    constexpr std::string_view kCall = "QVAPISetSubsetPowerUpStatesWithOutputTypeStaticAO";
    driverCall(kCall, status, [&] {
        require(channels.size() == values.size() && channels.size() == outputTypes.size(),
                statuses::kInvalidArgument);
        if (channels.empty()) return;
        accessNamedDevice(kCall, deviceOf(channels.front()), [&](const DeviceAccess& found) {
            std::vector<AnalogOutput> outputs = found.state.analogOutputs;
            for (std::size_t i = 0; i < channels.size(); ++i) {
                AnalogOutput& output = findChannel(found, outputs, channels[i]);
                output.value = values[i];
                output.type = outputTypes[i];
            }
            found.state.analogOutputs = std::move(outputs);
            found.journal();
        });
    });
}

}  // namespace nQZKVQA100
