#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <limits>
#include <memory>

#include "qzzelku/Memory.h"
#include "standin/qzzelku/CallFaults.h"

const IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_ISupportErrorInfo{0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

namespace {

struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
};

thread_local std::unique_ptr<IErrorInfo, Releaser> errorInfo;

// The two headers differ in size, so a block that is given to the wrong function is not freed by luck.
struct alignas(16) TaskHeader {
    std::size_t size;
};

struct BstrHeader {
    std::uint32_t padding;
    std::uint32_t size;  ///< In bytes, without the terminator.
};

template <class Header>
Header* headerOf(void* block) {
    return static_cast<Header*>(block) - 1;
}

template <class Header>
void* allocateBehind(const Header& header, std::size_t size) {
    if (size > std::numeric_limits<std::size_t>::max() - sizeof(Header)) return nullptr;
    void* block = _memNewUsingCRT(sizeof(Header) + size, 0, nullptr);
    return block ? std::construct_at(static_cast<Header*>(block), header) + 1 : nullptr;
}

}  // namespace

HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info) {
    if (reserved != 0 || !info) return E_INVALIDARG;
    *info = errorInfo.release();
    return *info ? S_OK : S_FALSE;
}

HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info) {
    if (reserved != 0) return E_INVALIDARG;
    if (info) info->AddRef();
    errorInfo.reset(info);
    return S_OK;
}

void* CoTaskMemAlloc(SIZE_T size) {
    return allocateBehind(TaskHeader{size}, size);
}

void* CoTaskMemRealloc(void* block, SIZE_T size) {
    if (!block) return CoTaskMemAlloc(size);
    void* moved = nullptr;
    if (size != 0) {
        moved = CoTaskMemAlloc(size);
        if (!moved) return nullptr;
        std::memcpy(moved, block, std::min(size, headerOf<TaskHeader>(block)->size));
    }
    CoTaskMemFree(block);
    return moved;
}

void CoTaskMemFree(void* block) {
    if (block) _memDelete(headerOf<TaskHeader>(block));
}

BSTR SysAllocString(const OLECHAR* text) {
    return text ? SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text))) : nullptr;
}

/// Announced, as is the freeing of a text, so that a test can hold a thread there; only the allocation watch
/// fails it.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    standin::noteCall(__func__);
    const std::size_t size = std::size_t{length} * sizeof(OLECHAR);
    if (size > std::numeric_limits<std::uint32_t>::max()) return nullptr;
    const BstrHeader header{0, static_cast<std::uint32_t>(size)};
    auto* copy = static_cast<BSTR>(allocateBehind(header, size + sizeof(OLECHAR)));
    if (!copy) return nullptr;
    if (text) std::memcpy(copy, text, size);
    copy[length] = L'\0';
    return copy;
}

void SysFreeString(BSTR text) {
    standin::noteCall(__func__);
    if (text) _memDelete(headerOf<BstrHeader>(text));
}

UINT SysStringLen(BSTR text) {
    return text ? static_cast<UINT>(headerOf<BstrHeader>(text)->size / sizeof(OLECHAR)) : 0;
}
