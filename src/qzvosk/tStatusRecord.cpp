#include "qzvosk/tStatusRecord.h"

#include <exception>
#include <string_view>

#include "qzerr/Exception.h"
#include "qzerr/Json.h"
#include "qzerr/Precedence.h"

namespace nQZMorwen100::nQZVOSK000 {
namespace {

/// Enough for the location of a full record, unless much of it needs escaping.
constexpr std::uint32_t kLocationCapacity = 258;

template <std::size_t Size>
void storeStart(std::array<char, Size>& field, std::string_view text) noexcept {
    field.fill('\0');
    text.copy(field.data(), Size - 1);
}

template <std::size_t Size>
void storeBothEnds(std::array<char, Size>& field, std::string_view text) noexcept {
    constexpr std::string_view kGap = "..";
    constexpr std::size_t kEndLength = (Size - 1 - kGap.size()) / 2;

    storeStart(field, text);
    if (text.size() < Size) return;
    kGap.copy(&field[kEndLength], kGap.size());
    text.copy(&field[kEndLength + kGap.size()], kEndLength, text.size() - kEndLength);
}

}  // namespace

bool setStatus(tStatusRecord& record, std::int32_t code, qzerr::RaiseSite site) noexcept {
    if (!qzerr::supersedes(code, record.code)) return false;
    record.code = code;
    if (record.hasLocation()) {
        storeStart(record.component, site.component ? site.component : "");
        storeBothEnds(record.file, site.file);
        record.line = site.line;
        record.reserved = 0;
    }
    return true;
}

bool statusToErrorData(const tStatusRecord& record, qzerr::Status& payload) noexcept {
    if (!payload.setCode(record.code) || !record.hasLocation()) return true;

    const auto end = [&] { return payload.insertionPoint(kLocationCapacity); };
    bool written = true;
    if (record.file.front() != '\0') {
        qzerr::jsonAppendString(end(), qzerr::kFileKey, record.file.data());
        written = qzerr::jsonAppendLine(end(), record.line) != nullptr;
    }
    if (record.component.front() != '\0') {
        written = qzerr::jsonAppendString(end(), qzerr::kComponentKey, record.component.data()) != nullptr;
    }
    return written;
}

void throwIfError(const tStatusRecord& record) {
    if (record.isNotFatal()) return;
    qzerr::Status payload;
    statusToErrorData(record, payload);
    throw qzerr::Exception(payload);
}

void throwIfErrorUnlessUnwinding(const tStatusRecord& record) {
    if (std::uncaught_exceptions() == 0) throwIfError(record);
}

}  // namespace nQZMorwen100::nQZVOSK000
