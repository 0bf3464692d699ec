/*
 * Keeps one process-wide runtime behind a lock, with one count for loads and another for
 * initialisations. The first storageInitialize loads both libraries, resolves their entry points
 * and calls the runtime's own initialisation; later calls only raise the count. storageFinalize
 * reverses this at the last reference. The load and unload helpers take no lock themselves, so
 * their callers must hold runtimeLock.
 */
#include "morwen/StorageRuntime.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "expkit/com/Barrier.h"
#include "morwen/StorageRegistry.h"
#include "qvs/Runtime.h"
#include "qzvosk/tFastMutex.h"

namespace nQZMorwen100 {
namespace {

/// A count that gets this far stays here, and the runtime is never finalised.
constexpr std::uint32_t kSaturatedCount = 1'000'000;

/// Plain handles, because no library may be freed by a static destructor: that runs under the system's
/// loader lock.
struct tLoadedRuntime {
    tStorageRegistration registration;

    HMODULE library = nullptr;
    decltype(&qvsInitialize) initialize = nullptr;
    decltype(&qvsFinalize) finalize = nullptr;
    decltype(&qvsGetConfiguration) getConfiguration = nullptr;
    decltype(&qvsGetConfigurationEx) getConfigurationEx = nullptr;

    HMODULE utilities = nullptr;
    decltype(&qvsU32ToString) u32ToString = nullptr;
    decltype(&qvsGuidFromString) guidFromString = nullptr;
    decltype(&qvsGuidToString) guidToString = nullptr;
    decltype(&qvsFree) free = nullptr;
};

nQZVOSK000::tFastMutex runtimeLock;  ///< Guards the three below.
tLoadedRuntime runtime;
std::uint32_t loadCount = 0;
std::uint32_t initializeCount = 0;

struct tLibraryFreer {
    void operator()(HMODULE library) const noexcept { FreeLibrary(library); }
};
using tLibrary = std::unique_ptr<std::remove_pointer_t<HMODULE>, tLibraryFreer>;

/// The altered search path finds a library's own dependencies beside it.
tLibrary loadLibrary(const std::wstring& path) noexcept {
    return tLibrary(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

// Leaves the pointer null when the library lacks the export. That does not fail the load, so each
// entry point has to be tested before it is called.
template <class Function>
void resolve(Function*& entryPoint, HMODULE library, const char* name) noexcept {
    // Every function type converts through this one without a warning.
    using tAnyFunction = void (*)();
    entryPoint = reinterpret_cast<Function*>(reinterpret_cast<tAnyFunction>(GetProcAddress(library, name)));
}

HRESULT loadLibraries() {
    const tStorageRegistration registration = readStorageRegistry();
    const std::wstring directory = registration.directory();
    if (directory.empty()) return E_FAIL;
    // Both libraries stay with their owners until both have loaded, so if one is missing the other
    // is freed on return and `runtime` is left untouched.
    tLibrary library = loadLibrary(directory + L"qvs.dll");
    tLibrary utilities = loadLibrary(directory + L"qvsutils.dll");
    if (!library || !utilities) return E_FAIL;

    runtime = {.registration = registration, .library = library.release(), .utilities = utilities.release()};
    resolve(runtime.getConfiguration, runtime.library, "qvsGetConfiguration");
    resolve(runtime.getConfigurationEx, runtime.library, "qvsGetConfigurationEx");
    resolve(runtime.initialize, runtime.library, "qvsInitialize");
    resolve(runtime.finalize, runtime.library, "qvsFinalize");
    resolve(runtime.u32ToString, runtime.utilities, "qvsU32ToString");
    resolve(runtime.guidFromString, runtime.utilities, "qvsGuidFromString");
    resolve(runtime.guidToString, runtime.utilities, "qvsGuidToString");
    resolve(runtime.free, runtime.utilities, "qvsFree");
    return S_OK;
}

/// An initialised runtime is held by its initialisation, so further loads are not counted.
HRESULT loadStorageRuntime() noexcept {
    // Three calls of storageInitialize from a fresh start leave initializeCount at 3 but loadCount
    // at 1, which is why the last finalisation gives back a single load.
    if (initializeCount > 0) return S_OK;
    // loadLibraries builds strings, which can throw, and this function is noexcept, so the call
    // goes through the barrier.
    const HRESULT result = loadCount > 0 ? S_OK : expkit::barrier(loadLibraries);
    if (SUCCEEDED(result)) ++loadCount;
    return result;
}

// Call it only after a load that was counted, for at zero the unsigned count would wrap around.
// Clearing `runtime` at the end keeps no entry point into a library that has been freed.
void unloadStorageRuntime() noexcept {
    if (--loadCount > 0) return;
    FreeLibrary(runtime.library);
    FreeLibrary(runtime.utilities);
    runtime = {};
}

auto findGetConfiguration() noexcept {
    const std::scoped_lock lock(runtimeLock);
    loadStorageRuntime();
    return runtime.getConfiguration;
}

}  // namespace

HRESULT storageInitialize() noexcept {
    const std::scoped_lock lock(runtimeLock);
    if (initializeCount > 0) {
        if (initializeCount < kSaturatedCount) ++initializeCount;
        return S_OK;
    }
    if (const HRESULT loaded = loadStorageRuntime(); FAILED(loaded)) return loaded;

    // A runtime without this export needs no initialisation and counts as initialised.
    const HRESULT result = runtime.initialize ? runtime.initialize(0) : S_OK;
    if (SUCCEEDED(result)) {
        initializeCount = 1;
    } else {
        unloadStorageRuntime();
    }
    return result;
}

HRESULT storageFinalize() noexcept {
    const std::scoped_lock lock(runtimeLock);
    if (initializeCount == 0) return E_FAIL;
    // The saturation test comes first, so a saturated count is never lowered. Otherwise a count of
    // 2 drops to 1 and returns, and the next call drops it to 0 and goes on to finalise.
    if (initializeCount == kSaturatedCount || --initializeCount > 0) return S_OK;

    const HRESULT result = runtime.finalize ? runtime.finalize() : S_OK;
    // The load is given back even if finalising failed, since initializeCount is already 0 and no
    // later call would do it.
    unloadStorageRuntime();
    return result;
}

expkit::ComPtr<IqvsConfiguration> storageGetConfiguration(ULONG version, void* location,
                                                          HRESULT* result) noexcept {
    expkit::ComPtr<IqvsConfiguration> configuration;
    // The lock is released before the pointer is used, so it is the caller's reference that keeps
    // the library in place during the call.
    const auto getConfiguration = findGetConfiguration();
    const HRESULT answer =
        getConfiguration ? getConfiguration(location, version, configuration.out()) : E_FAIL;
    // A success that brought no object is reported as E_FAIL, so a caller that passes `result` can
    // rely on it alone.
    if (result) *result = SUCCEEDED(answer) && !configuration ? E_FAIL : answer;
    return configuration;
}

}  // namespace nQZMorwen100
