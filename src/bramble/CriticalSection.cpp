#include "bramble/CriticalSection.h"

#include <new>

#include "qzzelku/Memory.h"

namespace Bramble {

CriticalSectionPtr newCriticalSection() {
    void* block = _memNewUsingCRT(sizeof(CRITICAL_SECTION), 0, nullptr);
    if (!block) throw std::bad_alloc();

    auto* section = new (block) CRITICAL_SECTION;
    InitializeCriticalSection(section);
    return CriticalSectionPtr(section);
}

void deleteCriticalSection(CRITICAL_SECTION* section) noexcept {
    DeleteCriticalSection(section);
    std::destroy_at(section);
    _memDelete(section);
}

}  // namespace Bramble
