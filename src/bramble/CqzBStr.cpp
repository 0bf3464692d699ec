#include "bramble/CqzBStr.h"

#include <new>

CqzBStr::CqzBStr(const wchar_t* text) : text_(text ? SysAllocString(text) : nullptr) {
    if (text && !text_) throw std::bad_alloc();
}
