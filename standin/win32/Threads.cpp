#include <process.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "standin/qzzelku/CallerOwned.h"
#include "standin/win32/LastError.h"
#include "standin/win32/Waits.h"

using namespace standin::win32;

namespace {

class Signal {
public:
    Signal(bool resetsItself, bool isSet) : resetsItself_(resetsItself), isSet_(isSet) {}

    void set() {
        // Notifying under the lock lets a woken thread destroy the signal at once.
        const std::lock_guard lock(mutex_);
        isSet_ = true;
        changed_.notify_all();
    }

    bool wait(DWORD milliseconds) {
        std::unique_lock lock(mutex_);
        const auto isSet = [this] { return isSet_; };
        if (milliseconds == INFINITE) {
            changed_.wait(lock, isSet);
        } else if (!changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), isSet)) {
            return false;
        }
        if (resetsItself_) isSet_ = false;
        return true;
    }

private:
    const bool resetsItself_;
    std::mutex mutex_;  ///< Guards isSet_.
    std::condition_variable changed_;
    bool isSet_;
};

/// What a handle points to.
struct Object : standin::CallerOwned {
    virtual ~Object() = default;
    virtual bool wait(DWORD milliseconds) = 0;
};

struct Event final : Object {
    Event(bool resetsItself, bool isSet) : signal(resetsItself, isSet) {}

    bool wait(DWORD milliseconds) override { return signal.wait(milliseconds); }

    Signal signal;
};

std::atomic<DWORD> lastThreadId = 0;
thread_local DWORD ownThreadId = 0;

/// The wait that this thread is entering, as a hook sees it.
struct EnteredWait {
    DWORD milliseconds = 0;
    bool fails = false;
};
thread_local EnteredWait enteredWait;

DWORD newThreadId() {
    return lastThreadId.fetch_add(1, std::memory_order_relaxed) + 1;
}

/// Where a thread that ends itself resumes, out of the code that called, and the library it then gives back.
thread_local std::jmp_buf* exitPoint = nullptr;
thread_local HMODULE libraryToGiveBack = nullptr;

void runToItsEnd(unsigned (*entry)(void*), void* argument) {
    std::jmp_buf exit;
    exitPoint = &exit;
    // The frames that FreeLibraryAndExitThread leaves behind hold nothing to destroy.
    if (setjmp(exit) == 0) entry(argument);
    exitPoint = nullptr;
    if (HMODULE library = std::exchange(libraryToGiveBack, nullptr)) FreeLibrary(library);
}

class Thread final : public Object {
public:
    Thread(unsigned (*entry)(void*), void* argument, DWORD id)
        : thread_([entry, argument, id, returned = returned_] {
              ownThreadId = id;
              // So that a test can tell this thread from those that the stand-ins start for themselves.
              standin::noteCall("ThreadStart");
              runToItsEnd(entry, argument);
              returned->set();
          }) {}

    ~Thread() override {
        if (thread_.joinable()) thread_.detach();
    }

    /// A thread has ended only when its thread-local objects are gone too, hence the join.
    bool wait(DWORD milliseconds) override {
        if (!returned_->wait(milliseconds)) return false;
        std::call_once(joined_, [this] { thread_.join(); });
        return true;
    }

    std::atomic<int> priority = THREAD_PRIORITY_NORMAL;

private:
    std::shared_ptr<Signal> returned_ = std::make_shared<Signal>(false, false);
    std::once_flag joined_;
    std::thread thread_;
};

template <class Kind>
Kind* as(HANDLE handle) {
    auto* object = dynamic_cast<Kind*>(static_cast<Object*>(handle));
    return object ? object : fail<Kind*>(ERROR_INVALID_HANDLE);
}

HANDLE handleOf(Object* object) {
    return object ? object : fail<HANDLE>(ERROR_NOT_ENOUGH_MEMORY);
}

std::atomic_ref<pthread_t> ownerOf(CRITICAL_SECTION* section) {
    return std::atomic_ref(section->owner);
}

bool isOurs(CRITICAL_SECTION* section) {
    return ownerOf(section).load(std::memory_order_relaxed) == pthread_self();
}

void addHold(CRITICAL_SECTION* section) {
    if (section->holds++ == 0) ownerOf(section).store(pthread_self(), std::memory_order_relaxed);
}

/// On the platform a thread that takes a slim lock again while it holds it exclusively waits for ever. Here
/// it stops at once, where it went wrong, rather than take a lock that it does not have.
void checkTaken(int error, const char* call) {
    if (error == 0) return;
    std::fprintf(stderr, "%s: %s\n", call,
                 error == EDEADLK ? "the thread holds the slim lock already" : "failed");
    std::abort();
}

}  // namespace

// The platform's critical section spins for a moment before it sleeps. No mutex does that and is re-entrant
// too, so the holds are counted here.
void InitializeCriticalSection(CRITICAL_SECTION* section) {
    *section = {};
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&section->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

BOOL InitializeCriticalSectionEx(CRITICAL_SECTION* section, DWORD, DWORD) {
    if (const LONG error = injectedError(__func__)) return fail<BOOL>(error);
    InitializeCriticalSection(section);
    return TRUE;
}

void DeleteCriticalSection(CRITICAL_SECTION* section) {
    pthread_mutex_destroy(&section->mutex);
}

/// A section that another thread holds is announced, so that a test can tell when a thread is about to wait.
void EnterCriticalSection(CRITICAL_SECTION* section) {
    if (!isOurs(section) && pthread_mutex_trylock(&section->mutex) != 0) {
        standin::noteCall(__func__);
        pthread_mutex_lock(&section->mutex);
    }
    addHold(section);
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION* section) {
    if (!isOurs(section) && pthread_mutex_trylock(&section->mutex) != 0) return FALSE;
    addHold(section);
    return TRUE;
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
    if (--section->holds > 0) return;
    ownerOf(section).store(0, std::memory_order_relaxed);
    pthread_mutex_unlock(&section->mutex);
}

// The platform's slim lock lets a waiting writer in before readers that come after it, so that readers in
// turn on many threads cannot keep it out.
void InitializeSRWLock(SRWLOCK* lock) {
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init(&attributes);
    pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&lock->lock, &attributes);
    pthread_rwlockattr_destroy(&attributes);
}

/// Announced, as a critical section is, when the thread has to wait.
void AcquireSRWLockExclusive(SRWLOCK* lock) {
    if (pthread_rwlock_trywrlock(&lock->lock) != 0) {
        standin::noteCall(__func__);
        checkTaken(pthread_rwlock_wrlock(&lock->lock), __func__);
    }
}

void ReleaseSRWLockExclusive(SRWLOCK* lock) {
    pthread_rwlock_unlock(&lock->lock);
}

void AcquireSRWLockShared(SRWLOCK* lock) {
    if (pthread_rwlock_tryrdlock(&lock->lock) != 0) {
        standin::noteCall(__func__);
        checkTaken(pthread_rwlock_rdlock(&lock->lock), __func__);
    }
}

void ReleaseSRWLockShared(SRWLOCK* lock) {
    pthread_rwlock_unlock(&lock->lock);
}

HANDLE CreateEventA(void*, BOOL manualReset, BOOL signalled, LPCSTR name) {
    if (name) return fail<HANDLE>(ERROR_INVALID_PARAMETER);
    if (const LONG error = injectedError(__func__)) return fail<HANDLE>(error);
    return handleOf(new Event(manualReset == FALSE, signalled != FALSE));
}

BOOL SetEvent(HANDLE event) {
    standin::noteCall(__func__);
    auto* object = as<Event>(event);
    if (object) object->signal.set();
    return object != nullptr;
}

/// Announced, but never failed by a CallFault: the module cannot do without a wait on a handle that it holds.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    enteredWait = {milliseconds};
    standin::noteCall(__func__);
    if (std::exchange(enteredWait.fails, false)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    auto* waitable = as<Object>(object);
    if (!waitable) return WAIT_FAILED;
    return waitable->wait(milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE object) {
    return std::unique_ptr<Object>(as<Object>(object)) != nullptr;
}

std::uintptr_t _beginthreadex(void*, unsigned, unsigned (*entry)(void*), void* argument, unsigned,
                              unsigned* threadId) {
    if (const LONG error = injectedError(__func__)) return fail<std::uintptr_t>(error);
    const DWORD id = newThreadId();
    if (threadId) *threadId = id;
    try {
        return reinterpret_cast<std::uintptr_t>(handleOf(new Thread(entry, argument, id)));
    } catch (const std::system_error&) {
        return fail<std::uintptr_t>(ERROR_NOT_ENOUGH_MEMORY);
    }
}

void FreeLibraryAndExitThread(HMODULE library, DWORD) {
    if (!exitPoint) std::terminate();
    libraryToGiveBack = library;
    std::longjmp(*exitPoint, 1);
}

DWORD GetCurrentThreadId() {
    if (ownThreadId == 0) ownThreadId = newThreadId();
    return ownThreadId;
}

int GetThreadPriority(HANDLE thread) {
    if (const LONG error = injectedError(__func__)) {
        SetLastError(static_cast<DWORD>(error));
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    const auto* object = as<Thread>(thread);
    return object ? object->priority.load() : THREAD_PRIORITY_ERROR_RETURN;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
    if (const LONG error = injectedError(__func__)) return fail<BOOL>(error);
    auto* object = as<Thread>(thread);
    if (object) object->priority = priority;
    return object != nullptr;
}

DWORD standin::win32::requestedWait() noexcept {
    return enteredWait.milliseconds;
}

void standin::win32::failThisWait() noexcept {
    enteredWait.fails = true;
}
