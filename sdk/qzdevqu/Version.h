// The hardware-configuration utility.
#pragma once

#include "Linkage.h"

/// The driver's version. The text belongs to the utility.
extern "C" QZDEVQU_API const wchar_t* getQuentaVersionString() noexcept;
