// The C run time's way to start a thread on Windows.
#pragma once

#include "win32/Base.h"

/// Returns a handle for CloseHandle, or 0. The thread runs at once, on a stack of the default size.
SYSTEM_API std::uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*entry)(void*),
                                         void* argument, unsigned flags, unsigned* threadId);
