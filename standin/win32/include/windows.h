// The part of the Windows API that this project uses, for Linux. Wide text is wchar_t, one UTF-16 code unit
// to an element, and the ANSI code page is 1252.
#pragma once

#include "win32/Base.h"
#include "win32/Com.h"
#include "win32/Library.h"
#include "win32/Registry.h"
#include "win32/Text.h"
#include "win32/Threads.h"
#include "win32/Time.h"
