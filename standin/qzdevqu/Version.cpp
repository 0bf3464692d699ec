#include "qzdevqu/Version.h"

#include "standin/qzzelku/CallFaults.h"

const wchar_t* getQuentaVersionString() noexcept {
    standin::noteCall("getQuentaVersionString");
    return L"18.6.0f2";
}
