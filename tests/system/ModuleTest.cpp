// The built module before any expert exists: loading, unloading and the version exports.
#include <windows.h>

#include <gmock/gmock.h>

#include "qzzelku/tSSVersion.h"
#include "standin/qzzelku/AllocationFaults.h"
#include "standin/qzzelku/CallFaults.h"
#include "standin/qzzelku/LogCapture.h"
#include "tools/host/LoadedModule.h"

namespace {

using namespace testing;

TEST(Module, RunsItsPhasesAndReallyUnloadsEachTime) {
    for (int round = 0; round < 2; ++round) {
        const standin::LogCapture log;
        const standin::AllocationWatch watch;
        {
            const host::LoadedModule module;
            EXPECT_EQ(GetModuleHandleW(L"talmoc.dll"), module.handle());
            EXPECT_THAT(log.lines(), ElementsAre("talmoc.dll 18.6.0f1: ssMain phase 0", EndsWith("phase 2")));
        }
        EXPECT_EQ(GetModuleHandleW(L"talmoc.dll"), nullptr);
        EXPECT_THAT(log.lines(), ElementsAre(_, _, EndsWith("phase 3"), EndsWith("phase 1")));
        EXPECT_EQ(watch.totals().liveBlocks, 0U);
    }
}

class ModuleVersion : public Test {
protected:
    std::int32_t compare(std::uint32_t upper, std::uint32_t lower, std::int32_t status,
                         const char* component = nullptr) const {
        module_.find<void(const tSSVersion&, const tSSVersion&, std::int32_t&, const char*)>(
            "_ZN12nQZMorwen10014compareVersionERK10tSSVersionS2_RiPKc")({upper}, {lower}, status, component);
        return status;
    }

    const host::LoadedModule module_;
};

TEST_F(ModuleVersion, IsAnsweredWhateverTheStatusHolds) {
    using Getter = tSSVersion(std::int32_t&);
    std::int32_t status = -1;
    EXPECT_EQ(module_.find<Getter>("_ZN12nQZMorwen10017getCurrentVersionERi")(status).word, 0x1260C001U);
    EXPECT_EQ(module_.find<Getter>("_ZN12nQZMorwen10026getOldestCompatibleVersionERi")(status).word,
              0x01000000U);
    EXPECT_EQ(status, -1);
}

TEST_F(ModuleVersion, ARangeMustOverlapTheInstalledOne) {
    const struct {
        std::uint32_t upper, lower;
        std::int32_t before, after;
    } cases[] = {
        {0x1260C001, 0x01000000, 0, 0},      {0x01000000, 0, 0, 0},
        {0xFFFFFFFF, 0x1260C001, 7, 7},      {0x01000000, 0x1260C001, 0, -50000},
        {0, 0xFFFFFFFF, 0, -50000},          {0x00FFFFFF, 0x00FFFFFF, 7, -50253},
        {0x1260C002, 0x1260C002, 0, -50252}, {0x1260C002, 0x1260C002, -7, -7},
    };
    for (const auto& [upper, lower, before, after] : cases) {
        const standin::LogCapture log;
        EXPECT_EQ(compare(upper, lower, before), after) << upper << ' ' << lower;
        EXPECT_EQ(log.lines().empty(), before == after) << upper << ' ' << lower;
    }
}

TEST_F(ModuleVersion, ARefusalIsTracedWhenTheCheckAsksForAReport) {
    const standin::LogCapture log;
    const standin::CallHook continuation("continuationAction");
    compare(0x14000001, 0x13214002, 0, "100%s");
    compare(1, 0, 0);
    const standin::CallFault noReport({.call = "evalCheck"});
    EXPECT_EQ(compare(1, 0, 0), -50253);

    const auto at = [](const std::string& line, const std::string& text) {
        return "talmoc src/codegen/morwen/Version.cpp(" + line + ") " + text;
    };
    const auto refusal = [](const std::string& status, const std::string& wish) {
        return "i0: version check failed with status = " + status + ". " + wish +
               " however the installed range is 1.0.0d0 - 18.6.0f1";
    };
    const std::string check = "warning: CHECK(zelkStatusIsNonfatal(status))";
    const auto named = refusal("-50252", "Component '100%s' desires the range 19.2.1a2 - 20.0.0d1");
    const auto unnamed = refusal("-50253", "The calling component desires the range 0.0.0d0 - 0.0.0d1");
    EXPECT_THAT(log.lines(),
                ElementsAre(at("119", check), at("119", named), at("107", check), at("107", unnamed)));
    EXPECT_EQ(continuation.count(), 2U);
}

}  // namespace
