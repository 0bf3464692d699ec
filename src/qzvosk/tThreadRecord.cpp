#include "qzvosk/tThreadRecord.h"

#include <process.h>

#include <array>
#include <new>

#include "qzvosk/StatusCodes.h"

namespace nQZMorwen100::nQZVOSK000 {
namespace {

constexpr DWORD kThreadNameException = 0x406D1388;
constexpr ULONG_PTR kThreadNameRecordType = 0x1000;

thread_local bool isOwnThread = false;

/// What a new thread runs, and the module reference that it gives back at its end.
struct tThreadStart {
    tThreadEntry entry;
    void* argument;
    HMODULE module;
};

unsigned __stdcall runThread(void* start) noexcept {
    const tThreadStart begun = *static_cast<const tThreadStart*>(start);
    delete static_cast<const tThreadStart*>(start);
    isOwnThread = true;
    begun.entry(begun.argument);
    // Out of the module before its last reference may go.
    FreeLibraryAndExitThread(begun.module, 0);
}

/// A reference on the module that holds this code.
HMODULE referenceThisModule() noexcept {
    HMODULE module = nullptr;
    // The call takes the address of code as it takes a name.
    const auto* address = reinterpret_cast<LPCWSTR>(&runThread);
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, address, &module) ? module : nullptr;
}

LONG WINAPI ignoreThreadName(EXCEPTION_POINTERS* exception) noexcept {
    return exception->ExceptionRecord->ExceptionCode == kThreadNameException ? EXCEPTION_CONTINUE_EXECUTION
                                                                             : EXCEPTION_CONTINUE_SEARCH;
}

/// A debugger learns the name from an exception, which would end the process if nothing handled it.
void nameThread(std::uint32_t threadId, const char* name) noexcept {
    void* handler = AddVectoredExceptionHandler(/*first*/ FALSE, &ignoreThreadName);
    if (!handler) return;
    // The last word is the thread's identifier in its low half and the flags, none, in its high half.
    const std::array<ULONG_PTR, 3> arguments{kThreadNameRecordType, reinterpret_cast<ULONG_PTR>(name),
                                             threadId};
    RaiseException(kThreadNameException, 0, arguments.size(), arguments.data());
    RemoveVectoredExceptionHandler(handler);
}

}  // namespace

void startThread(tThreadEntry entry, void* argument, tThreadRecord& thread, const char* name,
                 tStatusRecord& status) noexcept {
    thread.running = thread.valid = false;
    if (status.isFatal()) return;

    thread.argument = argument;
    thread.entry = entry;
    thread.handle = nullptr;
    const HMODULE module = referenceThisModule();
    auto* start = module ? new (std::nothrow) tThreadStart{entry, argument, module} : nullptr;
    if (start) {
        const std::uintptr_t handle = _beginthreadex(nullptr, 0, &runThread, start, 0, &thread.threadId);
        // NOLINTNEXTLINE(performance-no-int-to-ptr): it is a handle.
        thread.handle = reinterpret_cast<HANDLE>(handle);
    }
    if (!thread.handle) {
        delete start;
        if (module) FreeLibrary(module);
        setStatus(status, kStatusCreationFailed);
        return;
    }

    thread.running = thread.valid = true;
    if (GetThreadPriority(thread.handle) != THREAD_PRIORITY_NORMAL) {
        setThreadPriority(thread, THREAD_PRIORITY_NORMAL, status);
    }
    nameThread(thread.threadId, name);
}

void setThreadPriority(const tThreadRecord& thread, int priority, tStatusRecord& status) noexcept {
    if (status.isFatal()) return;
    if (!thread.valid) {
        setStatus(status, kStatusNoValidThread);
    } else if (!SetThreadPriority(thread.handle, priority)) {
        setStatus(status, kStatusCreationFailed);
    }
}

void joinThread(tThreadRecord& thread) noexcept {
    if (!thread.valid) return;
    WaitForSingleObject(thread.handle, INFINITE);
    CloseHandle(thread.handle);
    thread = tThreadRecord();
}

void detachThread(tThreadRecord& thread) noexcept {
    if (thread.valid) CloseHandle(thread.handle);
    thread = tThreadRecord();
}

bool onOwnThread() noexcept {
    return isOwnThread;
}

}  // namespace nQZMorwen100::nQZVOSK000
