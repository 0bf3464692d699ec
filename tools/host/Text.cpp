#include "tools/host/Text.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <sstream>
#include <variant>

#include "standin/com/GuidText.h"

namespace host {
namespace {

struct Describer {
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(std::int32_t number) const { return std::to_string(number); }
    std::string operator()(std::uint32_t number) const { return std::to_string(number); }
    std::string operator()(const GUID& guid) const { return narrow(standin::com::toText(guid)); }
    std::string operator()(const std::wstring& text) const { return '"' + narrow(text) + '"'; }

    std::string operator()(double number) const {
        return std::isnan(number) ? "not a number" : (std::ostringstream() << number).str();
    }

    std::string operator()(const tSSTimeAbsolute& time) const {
        using namespace std::chrono;
        if (time == tSSTimeAbsolute{}) return "never";

        const sys_seconds instant = sys_days(1904y / January / 1) + seconds(time.seconds);
        const year_month_day date(floor<days>(instant));
        const hh_mm_ss clock(instant - floor<days>(instant));
        std::array<char, 64> text{};
        std::snprintf(text.data(), text.size(), "%04d-%02u-%02u %02d:%02d:%02d UTC", int{date.year()},
                      unsigned{date.month()}, unsigned{date.day()}, static_cast<int>(clock.hours().count()),
                      static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
        return text.data();
    }
};

}  // namespace

std::string narrow(std::wstring_view text) {
    constexpr std::size_t kMostBytesPerUnit = 3;
    std::string result(text.size() * kMostBytesPerUnit, '\0');
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           result.data(), static_cast<int>(result.size()), nullptr, nullptr);
    result.resize(static_cast<std::size_t>(length));
    return result;
}

std::wstring widen(std::string_view text) {
    std::wstring result(text.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           result.data(), static_cast<int>(result.size()));
    result.resize(static_cast<std::size_t>(length));
    return result;
}

std::string describe(const standin::PropertyValue& value) {
    return std::visit(Describer{}, value);
}

void printTable(const std::vector<Row>& rows, std::ostream& out) {
    constexpr std::size_t kGap = 2;

    std::vector<std::wstring> lines(rows.size());
    for (std::size_t column = 0, start = 0; !rows.empty() && column < rows.front().size(); ++column) {
        std::size_t width = 0;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const std::wstring& cell = rows[row].at(column);
            if (!cell.empty()) lines[row].append(start - lines[row].size(), L' ').append(cell);
            width = std::max(width, cell.size());
        }
        start += width + kGap;
    }
    for (const std::wstring& line : lines) out << narrow(line) << '\n';
}

}  // namespace host
