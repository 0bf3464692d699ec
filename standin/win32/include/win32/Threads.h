// Critical sections, events, thread handles and structured exceptions.
#pragma once

#include <pthread.h>

#include "Base.h"

struct CRITICAL_SECTION {
    pthread_mutex_t mutex;
    pthread_t owner;  ///< 0 while nobody holds it. Only the owner can find itself here.
    ULONG holds;
};

SYSTEM_API void InitializeCriticalSection(CRITICAL_SECTION* section);
SYSTEM_API BOOL InitializeCriticalSectionEx(CRITICAL_SECTION* section, DWORD spinCount, DWORD flags);
SYSTEM_API void DeleteCriticalSection(CRITICAL_SECTION* section);
SYSTEM_API void EnterCriticalSection(CRITICAL_SECTION* section);
SYSTEM_API BOOL TryEnterCriticalSection(CRITICAL_SECTION* section);
SYSTEM_API void LeaveCriticalSection(CRITICAL_SECTION* section);

/// Held by many readers or one writer, and by no thread twice. It needs no deletion.
struct SRWLOCK {
    pthread_rwlock_t lock;
};

SYSTEM_API void InitializeSRWLock(SRWLOCK* lock);
SYSTEM_API void AcquireSRWLockExclusive(SRWLOCK* lock);
SYSTEM_API void ReleaseSRWLockExclusive(SRWLOCK* lock);
SYSTEM_API void AcquireSRWLockShared(SRWLOCK* lock);
SYSTEM_API void ReleaseSRWLockShared(SRWLOCK* lock);

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

/// Events have no names here.
SYSTEM_API HANDLE CreateEventA(void* security, BOOL manualReset, BOOL signalled, LPCSTR name);
SYSTEM_API BOOL SetEvent(HANDLE event);
SYSTEM_API DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
SYSTEM_API BOOL CloseHandle(HANDLE object);

inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

SYSTEM_API DWORD GetCurrentThreadId();

/// A priority is remembered, and has no effect.
SYSTEM_API int GetThreadPriority(HANDLE thread);
SYSTEM_API BOOL SetThreadPriority(HANDLE thread, int priority);

inline constexpr DWORD EXCEPTION_MAXIMUM_PARAMETERS = 15;
inline constexpr LONG EXCEPTION_CONTINUE_EXECUTION = -1;
inline constexpr LONG EXCEPTION_CONTINUE_SEARCH = 0;

struct EXCEPTION_RECORD {
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    DWORD NumberParameters;
    ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};

struct EXCEPTION_POINTERS {
    EXCEPTION_RECORD* ExceptionRecord;
};

using PVECTORED_EXCEPTION_HANDLER = LONG (*)(EXCEPTION_POINTERS*);

SYSTEM_API void* AddVectoredExceptionHandler(ULONG first, PVECTORED_EXCEPTION_HANDLER handler);
SYSTEM_API ULONG RemoveVectoredExceptionHandler(void* registration);

/// Ends the process unless a vectored handler continues execution.
SYSTEM_API void RaiseException(DWORD code, DWORD flags, DWORD count, const ULONG_PTR* arguments);
