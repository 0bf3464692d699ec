#include "standin/rig/Values.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <sstream>
#include <utility>

#include "standin/qzqtafu/Text.h"

namespace standin::rig {
namespace {

using nQZWQJ100::tLedRecord;

constexpr std::array<std::string_view, std::variant_size_v<Value>> kTypeNames{
    "", "bool", "i32", "u32", "f64", "text", "i32List", "f64List", "textList"};

constexpr auto kReservationNames = std::to_array<std::pair<std::string_view, Reservation>>(
    {{"ours", Reservation::kOurs}, {"none", Reservation::kNone}, {"another", Reservation::kAnother}});

struct Password {
    std::wstring& text;
};

// Each record's fields are listed once, for reading and for writing.

void describe(Sensor& sensor, auto field) {
    field("kind", sensor.info.kind);
    field("number", sensor.info.number);
    field("lowest", sensor.info.auxValue1);
    field("highest", sensor.info.auxValue2);
    field("temperature", sensor.temperature);
}

void describe(tLedRecord& led, auto field) {
    field("type", led.type);
    field("number", led.number);
    field("state", led.state);
}

void describe(Firmware& firmware, auto field) {
    field("state", firmware.state);
    field("progress", firmware.progress);
    field("outcome", firmware.outcome);
    field("grantsSessions", firmware.grantsSessions);
}

void describe(Calibration& calibration, auto field) {
    field("date", calibration.date);
    field("temperature", calibration.temperature);
}

void describe(ExternalCalibration& calibration, auto field) {
    describe(static_cast<Calibration&>(calibration), field);
    field("intervalMonths", calibration.intervalMonths);
    field("due", calibration.due);
    field("comment", calibration.note);
    Password password{calibration.password};
    field("password", password);
}

void describe(DigitalLine& line, auto field) {
    field("name", line.name);
    field("state", line.state);
    field("pull", line.pull);
}

void describe(AnalogOutput& output, auto field) {
    field("name", output.name);
    field("value", output.value);
    field("type", output.type);
}

void describe(Network& network, auto field) {
    field("reachable", network.reachable);
    field("reservation", network.reservation);
}

void describe(DeviceState& device, auto field) {
    field("client", device.hasClient);
    field("readable", device.readable);
    field("writeable", device.writeable);
    field("selfTestResult", device.selfTestResult);
    field("attributes", device.attributes);
    field("analogInputs", device.analogInputs);
    field("analogOutputs", device.analogOutputs);
    field("digitalLines", device.digitalLines);
    field("logicFamily", device.logicFamily);
    field("losesPowerUpValue", device.losesPowerUpValue);
    field("temperature", device.temperature);
    field("sensors", device.sensors);
    field("leds", device.leds);
    field("firmware", device.firmware);
    field("selfCalibration", device.selfCalibration);
    field("externalCalibration", device.externalCalibration);
    field("network", device.network);
    field("tree", device.tree);
}

template <class T>
T blank() {
    return {};
}
template <>
tLedRecord blank() {
    return {.type = 0, .number = tLedRecord::kNoNumber, .state = 0};
}

/// Decimal, or hexadecimal after "0x".
std::optional<std::uint32_t> parseNumber(std::string_view text) {
    const bool hexadecimal = text.starts_with("0x");
    if (hexadecimal) text.remove_prefix(2);
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number, hexadecimal ? 16 : 10);
    return error == std::errc() && end == text.end() ? std::optional(number) : std::nullopt;
}

template <class T>
T wholeNumber(const Field& field, std::string_view problem) {
    const Json& json = field.json;
    field.expect(json.is_number_unsigned()
                     ? std::in_range<T>(json.get<std::uint64_t>())
                     : json.is_number_integer() && std::in_range<T>(json.get<std::int64_t>()),
                 problem);
    return json.get<T>();
}

template <class Table>
auto lookUp(const Field& field, const Table& table, std::string_view problem) {
    const auto found = std::ranges::find(table, valueOf<std::string>(field), &Table::value_type::first);
    field.expect(found != table.end(), problem);
    return found->second;
}

template <std::size_t kIndex = 0>
Value blankValue(std::size_t index) {
    if constexpr (kIndex + 1 < std::variant_size_v<Value>) {
        if (index != kIndex) return blankValue<kIndex + 1>(index);
    }
    return Value(std::in_place_index<kIndex>);
}

/// The overloads are members so that they can call each other whatever their order.
struct Reading {
    template <class T>
    static void from(const Field& field, T& value) {
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::wstring>) {
            read(field, value);
        } else {
            Record record(field);
            describe(value, [&](const char* key, auto& member) {
                if (const std::optional<Field> given = record.find(key)) from(*given, member);
            });
            record.finish();
        }
    }

    template <class T>
    static void from(const Field& field, std::optional<T>& value) {
        if (field.json.is_null()) return value.reset();
        from(field, value ? *value : value.emplace());
    }

    template <class T>
    static void from(const Field& field, std::vector<T>& values) {
        values.clear();
        field.forEachElement([&](const Field& element) { from(element, values.emplace_back(blank<T>())); });
    }

    template <class Key, class T>
    static void from(const Field& field, std::map<Key, T>& values) {
        if (field.json.is_null()) return values.clear();
        field.forEachMember([&](const std::string& name, const Field& member) {
            const Json text = name;
            const auto key = valueOf<Key>(field.child(name, text));
            if (member.json.is_null()) {
                values.erase(key);
            } else {
                from(member, values[key]);
            }
        });
    }

    static void from(const Field& field, tSSTimeAbsolute& time) {
        std::istringstream text(valueOf<std::string>(field));
        int year = 0;
        unsigned month = 0;
        unsigned day = 0;
        std::array<char, 2> dashes{};
        text >> year >> dashes[0] >> month >> dashes[1] >> day;
        const auto date = std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day);
        field.expect(text && text.eof() && dashes == std::array{'-', '-'} && date.ok(),
                     "must be a date as YYYY-MM-DD");
        const std::chrono::seconds noon = std::chrono::sys_days(date) + std::chrono::hours(12) - kDriverEpoch;
        time = {.seconds = noon.count()};
    }

    /// A number stands for an answer that has no name here.
    static void from(const Field& field, Reservation& reservation) {
        if (field.json.is_number()) {
            reservation = Reservation{wholeNumber<std::uint32_t>(field, "must be an unsigned 32-bit number")};
            return;
        }
        reservation = lookUp(field, kReservationNames, R"(must be "ours", "none", "another" or a number)");
    }

    static void from(const Field& field, Attributes& attributes) { read(field, attributes, kDeviceTerms); }
    static void from(const Field& field, Text& text) { read(field, text.text); }
    static void from(const Field& field, Password& password) { read(field, password.text); }
    static void from(const Field& field, std::monostate&) { field.fail("has no type"); }
};

struct Writing {
    template <class T>
    static Json of(T value) {
        if constexpr (std::is_arithmetic_v<T>) {
            return value;
        } else {
            Json json;
            describe(value, [&](const char* key, const auto& member) { json[key] = of(member); });
            return json;
        }
    }

    template <class T>
    static Json of(const std::optional<T>& value) {
        return value ? of(*value) : Json();
    }

    template <class T>
    static Json of(const std::vector<T>& values) {
        Json json = Json::array();
        for (const T& value : values) json.push_back(of(value));
        return json;
    }

    template <class Key, class T>
    static Json of(const std::map<Key, T>& values) {
        Json json = Json::object();
        for (const auto& [key, value] : values) {
            const Json name = of(key);
            json[name.is_string() ? name.get<std::string>() : name.dump()] = of(value);
        }
        return json;
    }

    static Json of(Reservation reservation) {
        const auto named =
            std::ranges::find(kReservationNames, reservation, [](const auto& entry) { return entry.second; });
        if (named == kReservationNames.end()) return static_cast<std::uint32_t>(reservation);
        return named->first;
    }

    static Json of(const tSSTimeAbsolute& time) {
        return {{"seconds", time.seconds}, {"fraction", time.fraction}};
    }
    static Json of(const Attributes& attributes) { return toJson(attributes, kDeviceTerms); }
    static Json of(const std::wstring& text) { return toUtf8(text); }
    static Json of(const Text& text) { return toUtf8(text.text); }
    static Json of(const Password& password) { return guidFromSeed(toUtf8(password.text)).words[0]; }
    static Json of(std::monostate) { return {}; }
};

/// `{"f64": 1.5}` gives its own type; anything else has the term's.
Value readTyped(const Field& field, const Term* term) {
    const bool ownType = field.json.is_object() && field.json.size() == 1;
    field.expect(ownType || term, R"(is not a known attribute, so it needs a type as in {"u32": 1})");
    const auto index = ownType ? std::ranges::find(kTypeNames, field.json.begin().key()) - kTypeNames.begin()
                               : static_cast<std::ptrdiff_t>(term->type);
    field.expect(index < std::ssize(kTypeNames), "has an unknown type");
    Value value = blankValue(static_cast<std::size_t>(index));
    std::visit(
        [&](auto& held) {
            Reading::from({ownType ? field.json.front() : field.json, field.path}, held);
        },
        value);
    return value;
}

const Term* findTerm(Vocabulary vocabulary, const auto& wanted, auto Term::*by) {
    const auto found = std::ranges::find(vocabulary, wanted, by);
    return found == vocabulary.end() ? nullptr : &*found;
}

}  // namespace

void read(const Field& field, bool& value) {
    field.expect(field.json.is_boolean(), "must be true or false");
    value = field.json.get<bool>();
}

void read(const Field& field, std::int32_t& value) {
    constexpr std::string_view kProblem = "must be a signed 32-bit number, or the name of a bus";
    value = field.json.is_string() ? lookUp(field, kBusNames, kProblem)
                                   : wholeNumber<std::int32_t>(field, kProblem);
}

void read(const Field& field, std::uint32_t& value) {
    const auto spelt = field.json.is_string() ? parseNumber(valueOf<std::string>(field)) : std::nullopt;
    value = spelt ? *spelt : wholeNumber<std::uint32_t>(field, "must be an unsigned 32-bit number");
}

void read(const Field& field, double& value) {
    field.expect(field.json.is_number(), "must be a number");
    value = field.json.get<double>();
}

void read(const Field& field, std::string& value) {
    field.expect(field.json.is_string(), "must be a text");
    value = field.json.get<std::string>();
}

void read(const Field& field, std::wstring& value) {
    value = fromUtf8(valueOf<std::string>(field));
}

void read(const Field& field, Names& names) {
    Reading::from(field, names);
}

void read(const Field& field, DeviceState& device) {
    Reading::from(field, device);
}

void read(const Field& field, Attributes& attributes, Vocabulary vocabulary) {
    const auto readOne = [&](const Field& member, std::uint32_t number) {
        if (member.json.is_null()) {
            attributes.erase(tAttributeID{number});
        } else {
            attributes[tAttributeID{number}] = readTyped(member, findTerm(vocabulary, number, &Term::number));
        }
    };
    field.forEachMember([&](const std::string& key, const Field& member) {
        const Term* term = findTerm(vocabulary, key, &Term::name);
        member.expect(term || parseNumber(key), "is not a known attribute");
        if (term) readOne(member, term->number);
    });
    // Numbers come last, so that a patch that uses one prevails over a file that uses the name.
    field.forEachMember([&](const std::string& key, const Field& member) {
        if (const auto number = parseNumber(key)) readOne(member, *number);
    });
}

Json toJson(const Attributes& attributes, Vocabulary vocabulary) {
    Json json = Json::object();
    for (const auto& [attribute, value] : attributes) {
        const auto number = static_cast<std::uint32_t>(attribute);
        const Term* term = findTerm(vocabulary, number, &Term::number);
        json[term ? std::string(term->name) : std::to_string(number)] =
            std::visit([](const auto& held) { return Writing::of(held); }, value);
    }
    return json;
}

Json toJson(DeviceState device) {
    return Writing::of(std::move(device));
}

}  // namespace standin::rig
