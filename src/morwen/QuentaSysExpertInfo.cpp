/*
 * Answers the identity queries with a constant GUID and two constant names, while the version text
 * is fetched from getQuentaVersionString at each call, so no state is kept.
 */
#include "morwen/QuentaSysExpertInfo.h"

#include "qzdevqu/Version.h"

namespace nQZMorwen100 {
namespace {

constexpr GUID kExpertId{0x05E5B418, 0x0D25, 0x46AF, {0xB9, 0x5A, 0x1A, 0xF0, 0xAB, 0x2A, 0x94, 0x4A}};

}  // namespace

void QuentaSysExpertInfo::getExpertId(GUID& id) const {
    id = kExpertId;
}

std::wstring QuentaSysExpertInfo::getDisplayName() const {
    return L"QZ-Quenta";
}

std::wstring QuentaSysExpertInfo::getVersionString() const {
    return getQuentaVersionString();
}

std::wstring QuentaSysExpertInfo::getShortName() const {
    return L"quenta";
}

}  // namespace nQZMorwen100
