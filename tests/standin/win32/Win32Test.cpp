// What the project relies on of the Windows API. The same cases run against our own layer and against Wine.
#include <process.h>
#include <windows.h>

#include <array>
#include <bit>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "standin/win32/RegistryFixture.h"
#include "tools/host/LoadedModule.h"

namespace {

using namespace std::literals;
using standin::RegistryView;
using testing::ElementsAre;

static_assert(sizeof(HRESULT) == 4 && sizeof(LONG) == 4 && sizeof(ULONG) == 4 && sizeof(DWORD) == 4 &&
              sizeof(BOOL) == 4 && sizeof(GUID) == 16 && sizeof(FILETIME) == 8 && sizeof(SYSTEMTIME) == 16);

TEST(Win32Com, CodesAndIdentifiersHaveTheirStandardValues) {
    const std::pair<HRESULT, std::uint32_t> codes[] = {
        {E_NOTIMPL, 0x80004001},    {E_NOINTERFACE, 0x80004002},
        {E_POINTER, 0x80004003},    {E_FAIL, 0x80004005},
        {E_UNEXPECTED, 0x8000FFFF}, {E_OUTOFMEMORY, 0x8007000E},
        {E_INVALIDARG, 0x80070057}, {S_FALSE, 1}};
    for (const auto& [code, number] : codes) EXPECT_EQ(static_cast<std::uint32_t>(code), number);

    const auto words = [](const IID& iid) { return std::bit_cast<std::array<std::uint32_t, 4>>(iid); };
    EXPECT_THAT(words(IID_IUnknown), ElementsAre(0, 0, 0xC0, 0x46000000));
    EXPECT_THAT(words(IID_ISupportErrorInfo), ElementsAre(0xDF0B3D60, 0x101B548F, 0x0008658E, 0x19D12B2B));
}

TEST(Win32Com, BstrHasALengthPrefixAndATerminator) {
    BSTR text = SysAllocStringLen(L"a\0bc", 3);
    std::uint32_t prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<char*>(text) - sizeof prefix, sizeof prefix);
    EXPECT_EQ(prefix, 3 * sizeof(wchar_t));
    EXPECT_EQ(SysStringLen(text), 3U);
    EXPECT_EQ(std::wstring(text, 4), L"a\0b\0"s);
    SysFreeString(text);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0U);
    SysFreeString(nullptr);
}

TEST(Win32Com, ReallocatingTaskMemoryKeepsItsContent) {
    void* block = CoTaskMemRealloc(nullptr, 4);
    std::memcpy(block, "abc", 4);
    block = CoTaskMemRealloc(block, 100'000);
    EXPECT_STREQ(static_cast<char*>(block), "abc");
    EXPECT_EQ(CoTaskMemAlloc(SIZE_MAX / 2), nullptr);
    EXPECT_EQ(CoTaskMemRealloc(block, 0), nullptr);
}

struct CountedError final : IErrorInfo {
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT GetGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT GetSource(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetDescription(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetHelpFile(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetHelpContext(DWORD*) override { return E_NOTIMPL; }

    ULONG references = 0;
};

TEST(Win32Com, ErrorInformationBelongsToOneThreadAndIsTakenOnce) {
    CountedError replaced, error;
    IErrorInfo* taken = nullptr;
    SetErrorInfo(0, &replaced);
    SetErrorInfo(0, &error);
    EXPECT_EQ(replaced.references, 0U);

    std::thread([&] { EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE); }).join();
    EXPECT_EQ(GetErrorInfo(0, &taken), S_OK);
    EXPECT_EQ(taken, &error);
    EXPECT_EQ(error.references, 1U);
    EXPECT_EQ(GetErrorInfo(0, &taken), S_FALSE);
    EXPECT_EQ(taken, nullptr);
}

TEST(Win32Threads, CriticalSectionIsReentrantAndExcludesOthers) {
    CRITICAL_SECTION section;
    ASSERT_TRUE(InitializeCriticalSectionEx(&section, 0, 0));
    const auto isFreeForOthers = [&] {
        bool entered = false;
        std::thread([&] {
            entered = TryEnterCriticalSection(&section);
            if (entered) LeaveCriticalSection(&section);
        }).join();
        return entered;
    };
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    LeaveCriticalSection(&section);
    EXPECT_FALSE(isFreeForOthers());
    LeaveCriticalSection(&section);
    EXPECT_TRUE(isFreeForOthers());
    DeleteCriticalSection(&section);
}

// On the platform the thread would wait for ever; our own layer stops it where it went wrong.
#ifndef _WIN32
TEST(Win32ThreadsDeathTest, ASlimLockTakenAgainByTheThreadThatHoldsItExclusivelyStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SRWLOCK lock;
    InitializeSRWLock(&lock);
    const auto takenTwice = [&](void (*again)(SRWLOCK*)) {
        AcquireSRWLockExclusive(&lock);
        again(&lock);
    };
    EXPECT_DEATH(takenTwice(AcquireSRWLockExclusive), "holds the slim lock already");
    EXPECT_DEATH(takenTwice(AcquireSRWLockShared), "holds the slim lock already");
}
#endif

TEST(Win32Threads, OnlyAManualEventStaysSignalledAfterAWait) {
    for (const BOOL manual : {FALSE, TRUE}) {
        HANDLE event = CreateEventA(nullptr, manual, FALSE, nullptr);
        EXPECT_EQ(WaitForSingleObject(event, 1), 258U);
        SetEvent(event);
        SetEvent(event);
        EXPECT_EQ(WaitForSingleObject(event, 0), 0U);
        EXPECT_EQ(WaitForSingleObject(event, 0), manual ? 0U : 258U);
        EXPECT_TRUE(CloseHandle(event));
    }
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), 0xFFFFFFFF);
    EXPECT_EQ(GetLastError(), 6U);
}

TEST(Win32Threads, ThreadHandleIsSignalledFromTheThreadsEndOnwards) {
    struct Shared {
        HANDLE mayEnd = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        DWORD id = 0;
    } shared;
    const auto body = [](void* argument) -> unsigned {
        auto& state = *static_cast<Shared*>(argument);
        WaitForSingleObject(state.mayEnd, INFINITE);
        state.id = GetCurrentThreadId();
        return 0;
    };
    unsigned id = 0;
    const auto thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, body, &shared, 0, &id));

    EXPECT_EQ(GetThreadPriority(thread), 0);
    EXPECT_TRUE(SetThreadPriority(thread, -1));
    EXPECT_EQ(GetThreadPriority(thread), -1);
    EXPECT_EQ(WaitForSingleObject(thread, 1), 258U);
    SetEvent(shared.mayEnd);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), 0U);
    EXPECT_EQ(WaitForSingleObject(thread, 0), 0U);
    EXPECT_EQ(shared.id, id);
    EXPECT_NE(GetCurrentThreadId(), id);
    CloseHandle(thread);
    CloseHandle(shared.mayEnd);
}

TEST(Win32Threads, VectoredHandlersAreAskedInOrderUntilOneContinues) {
    static std::vector<ULONG_PTR> seen;
    seen.clear();
    void* last = AddVectoredExceptionHandler(0, [](EXCEPTION_POINTERS* raised) -> LONG {
        seen.push_back(raised->ExceptionRecord->ExceptionInformation[1]);
        return EXCEPTION_CONTINUE_EXECUTION;
    });
    void* first = AddVectoredExceptionHandler(1, [](EXCEPTION_POINTERS* raised) -> LONG {
        seen.push_back(raised->ExceptionRecord->ExceptionCode);
        return EXCEPTION_CONTINUE_SEARCH;
    });
    const ULONG_PTR arguments[] = {7, 8};

    RaiseException(0x1234, 0, 2, arguments);
    EXPECT_TRUE(RemoveVectoredExceptionHandler(first));
    RaiseException(0x1234, 0, 2, arguments);
    EXPECT_TRUE(RemoveVectoredExceptionHandler(last));
    EXPECT_THAT(seen, ElementsAre(0x1234, 8, 8));
}

TEST(Win32Text, ConvertsByTheCodePage) {
    enum Direction { kBothWays, kToWide, kToNarrow };
    const struct {
        UINT codePage;
        std::string narrow;
        std::wstring wide;
        Direction direction;
    } cases[] = {
        {CP_ACP, "a\0\xE9\x80\x81\x9F\xFF"s, L"a\0\xE9\x20AC\x81\x178\xFF"s, kBothWays},
        {CP_ACP, "???", L"\x4E2D\xD83D\xDE00", kToNarrow},
        {CP_UTF8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", L"a\xE9\x20AC\xD83D\xDE00", kBothWays},
        {CP_UTF8, "\xEF\xBF\xBDz", L"\xD83Dz", kToNarrow},
        {CP_UTF8, "\xFFz\xE2\x82z\xC0\x80", L"\xFFFDz\xFFFDz\xFFFD\xFFFD", kToWide},
    };
    for (const auto& [codePage, narrow, wide, direction] : cases) {
        if (direction != kToNarrow) {
            std::wstring out(32, L'#');
            out.resize(static_cast<std::size_t>(MultiByteToWideChar(
                codePage, 0, narrow.data(), static_cast<int>(narrow.size()), out.data(), 32)));
            EXPECT_EQ(out, wide);
        }
        if (direction != kToWide) {
            std::string out(32, '#');
            out.resize(static_cast<std::size_t>(WideCharToMultiByte(
                codePage, 0, wide.data(), static_cast<int>(wide.size()), out.data(), 32, nullptr, nullptr)));
            EXPECT_EQ(out, narrow);
        }
    }
}

TEST(Win32Text, MeasuresAndRefuses) {
    wchar_t out[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\x20AC", -1, nullptr, 0, nullptr, nullptr), 4);
    const auto errorOf = [](int result) { return result == 0 ? GetLastError() : 0; };
    EXPECT_EQ(errorOf(MultiByteToWideChar(CP_ACP, 0, "abc", 3, out, 2)), 122U);
    EXPECT_EQ(errorOf(MultiByteToWideChar(CP_ACP, 0, "", 0, out, 2)), 87U);
}

TEST(Win32Time, FileTimesBecomeCalendarTimes) {
    using Fields = std::array<WORD, 8>;
    const std::pair<std::uint64_t, std::optional<Fields>> cases[] = {
        {0, Fields{1601, 1, 1, 1, 0, 0, 0, 0}},
        {116444735999999999, Fields{1969, 12, 3, 31, 23, 59, 59, 999}},
        {125963012967890000, Fields{2000, 2, 2, 29, 12, 34, 56, 789}},
        {0x7FFFFFFFFFFFFFFF, Fields{30828, 9, 4, 14, 2, 48, 5, 477}},
        {0x8000000000000000, std::nullopt},
    };
    for (const auto& [ticks, expected] : cases) {
        const auto time = std::bit_cast<FILETIME>(ticks);
        SYSTEMTIME calendar{};
        const bool converted = FileTimeToSystemTime(&time, &calendar);
        EXPECT_EQ(converted ? std::optional(std::bit_cast<Fields>(calendar)) : std::nullopt, expected);
    }
}

TEST(Win32Time, LocalTimesAgreeWithEachOtherAndBeginIn1970) {
    const __time64_t now = std::time(nullptr);
    std::tm local{};
    ASSERT_EQ(_localtime64_s(&local, &now), 0);
    EXPECT_EQ(_mktime64(&local), now);

    auto time = std::bit_cast<FILETIME>((now + 11'644'473'600) * 10'000'000);
    FILETIME localTime{};
    SYSTEMTIME calendar{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&time, &localTime) && FileTimeToSystemTime(&localTime, &calendar));
    EXPECT_EQ(calendar.wHour * 60 + calendar.wMinute, local.tm_hour * 60 + local.tm_min);

    local.tm_year = 60;
    EXPECT_EQ(_mktime64(&local), -1);
    const __time64_t early = -100'000;
    EXPECT_NE(_localtime64_s(&local, &early), 0);
}

TEST(Win32Library, FindsALibrarysOwnExportsOnly) {
    const host::LoadedModule platform(host::libraryFolder() + L"qzzelku.dll");
    EXPECT_NE(GetProcAddress(platform.handle(), "_memDelete"), nullptr);
    EXPECT_EQ(GetProcAddress(platform.handle(), "malloc"), nullptr);
    EXPECT_EQ(GetLastError(), 127U);
    EXPECT_EQ(GetModuleHandleW(L"qzzelku.dll"), platform.handle());
    EXPECT_EQ(LoadLibraryExW((host::libraryFolder() + L"absent.dll").c_str(), nullptr, 8), nullptr);
    EXPECT_EQ(GetLastError(), 126U);

    char path[1000];
    const DWORD length = GetModuleFileNameA(platform.handle(), path, sizeof path);
    EXPECT_THAT(std::string(path, length), testing::HasSubstr("qzzelku."));
    EXPECT_EQ(GetModuleFileNameA(platform.handle(), path, 3), 3U);
}

TEST(Win32Library, AThreadKeepsALibraryLoadedUntilItGivesItBackOnItsWayOut) {
    const std::wstring path = host::libraryFolder() + L"qzdevqu.dll";
    HMODULE loaded = LoadLibraryExW(path.c_str(), nullptr, 8);
    ASSERT_NE(loaded, nullptr);
    struct Shared {
        HMODULE library = nullptr;
        FARPROC code = nullptr;
        HANDLE holds = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        HANDLE mayEnd = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    } shared{.code = GetProcAddress(loaded, "getQuentaVersionString")};
    const auto body = [](void* argument) -> unsigned {
        auto& state = *static_cast<Shared*>(argument);
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(state.code),
                           &state.library);
        SetEvent(state.holds);
        WaitForSingleObject(state.mayEnd, INFINITE);
        FreeLibraryAndExitThread(state.library, 0);
    };
    const auto thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, body, &shared, 0, nullptr));
    ASSERT_NE(thread, nullptr);

    WaitForSingleObject(shared.holds, INFINITE);
    FreeLibrary(loaded);
    EXPECT_EQ(GetModuleHandleW(path.c_str()), loaded);
    SetEvent(shared.mayEnd);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), 0U);
    EXPECT_EQ(shared.library, loaded);
    EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr);
    CloseHandle(thread);
    CloseHandle(shared.holds);
    CloseHandle(shared.mayEnd);
}

/// The result of opening the key or reading the value, and the number that was read.
std::pair<LSTATUS, DWORD> readNumber(const wchar_t* path, REGSAM view) {
    HKEY key = nullptr;
    if (const LSTATUS error = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | view, &key)) {
        return {error, 0};
    }
    DWORD number = 0;
    DWORD size = sizeof number;
    const LSTATUS result =
        RegQueryValueExW(key, L"NUMBER", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size);
    RegCloseKey(key);
    return {result, number};
}

TEST(Win32Registry, TheTwoViewsAreApartAndGoWithTheLastFixture) {
    using testing::Pair;
    {
        standin::RegistryFixture registry;
        registry.setDword(RegistryView::kNative, L"SOFTWARE\\Maker\\Both", L"Number", 64);
        registry.setDword(RegistryView::k32Bit, L"SOFTWARE\\Maker\\Both", L"Number", 32);
        registry.setDword(RegistryView::kNative, L"SOFTWARE\\Maker\\Native", L"Number", 1);
        standin::RegistryFixture().setDword(RegistryView::k32Bit, L"SOFTWARE\\Maker\\Old", L"Number", 2);

        EXPECT_THAT(readNumber(L"Software\\maker\\both", 0), Pair(0, 64));
        EXPECT_THAT(readNumber(L"Software\\maker\\both", KEY_WOW64_32KEY), Pair(0, 32));
        EXPECT_THAT(readNumber(L"Software\\Maker\\Native", KEY_WOW64_32KEY), Pair(2, 0));
        EXPECT_THAT(readNumber(L"Software\\Maker\\Old", 0), Pair(2, 0));
        EXPECT_THAT(readNumber(L"Software\\Wow6432Node\\Maker\\Old", 0), Pair(0, 2));

        registry.remove(RegistryView::k32Bit, L"SOFTWARE\\Maker\\Both", L"Number");
        EXPECT_THAT(readNumber(L"Software\\Maker\\Both", KEY_WOW64_32KEY), Pair(2, 0));
        EXPECT_THAT(readNumber(L"Software\\Maker\\Both", 0), Pair(0, 64));
    }
    EXPECT_THAT(readNumber(L"Software\\Maker\\Both", 0), Pair(2, 0));
    const standin::RegistryFixture next;
    EXPECT_THAT(readNumber(L"Software\\Maker\\Both", 0), Pair(2, 0));
}

TEST(Win32Registry, TextIsReadWideOrNarrowAndNeverOverrunsTheBuffer) {
    standin::RegistryFixture registry;
    registry.setString(RegistryView::kNative, L"SOFTWARE\\Maker", L"Path", L"caf\xE9");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Maker", 0, KEY_QUERY_VALUE, &key), 0);

    wchar_t wide[5];
    DWORD type = 0;
    DWORD size = sizeof wide - 1;
    EXPECT_EQ(RegQueryValueExW(key, L"Path", nullptr, &type, reinterpret_cast<BYTE*>(wide), &size), 234);
    EXPECT_EQ(size, sizeof wide);
    EXPECT_EQ(RegQueryValueExW(key, L"Path", nullptr, &type, reinterpret_cast<BYTE*>(wide), &size), 0);
    EXPECT_STREQ(wide, L"caf\xE9");
    EXPECT_EQ(type, 1U);

    char narrow[5];
    EXPECT_EQ(RegQueryValueExA(key, "Path", nullptr, nullptr, nullptr, &size), 0);
    ASSERT_EQ(size, sizeof narrow);
    EXPECT_EQ(RegQueryValueExA(key, "Path", nullptr, nullptr, reinterpret_cast<BYTE*>(narrow), &size), 0);
    EXPECT_STREQ(narrow, "caf\xE9");

    EXPECT_EQ(RegDeleteValueW(key, L"Path"), 5);
    EXPECT_EQ(RegCloseKey(key), 0);
}

}  // namespace
