#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <mutex>

namespace {

using Handlers = std::list<PVECTORED_EXCEPTION_HANDLER>;

std::mutex mutex;  ///< Guards the handlers.
Handlers handlers;

Handlers currentHandlers() {
    const std::lock_guard lock(mutex);
    return handlers;
}

}  // namespace

void* AddVectoredExceptionHandler(ULONG first, PVECTORED_EXCEPTION_HANDLER handler) {
    const std::lock_guard lock(mutex);
    return &*handlers.insert(first != 0 ? handlers.begin() : handlers.end(), handler);
}

ULONG RemoveVectoredExceptionHandler(void* registration) {
    const std::lock_guard lock(mutex);
    return static_cast<ULONG>(handlers.remove_if([&](const auto& entry) { return &entry == registration; }));
}

void RaiseException(DWORD code, DWORD flags, DWORD count, const ULONG_PTR* arguments) {
    EXCEPTION_RECORD record{code, flags, arguments ? std::min(count, EXCEPTION_MAXIMUM_PARAMETERS) : 0, {}};
    std::copy_n(arguments, record.NumberParameters, record.ExceptionInformation);
    EXCEPTION_POINTERS pointers{&record};
    for (const auto handler : currentHandlers()) {
        if (handler(&pointers) == EXCEPTION_CONTINUE_EXECUTION) return;
    }
    std::fprintf(stderr, "Unhandled exception 0x%08X\n", code);
    std::abort();
}
