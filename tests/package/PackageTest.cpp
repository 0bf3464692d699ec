#include <string>

#include <gmock/gmock.h>

#include "package/Package.h"
#include "standin/qzzelku/LogCapture.h"
#include "tools/host/LoadedModule.h"

namespace nQZMorwen100 {
namespace {

using namespace testing;

auto logged(int phase) {
    return EndsWith("ssMain phase " + std::to_string(phase));
}

auto ran(int phase) {
    return Eq("ran " + std::to_string(phase));
}

auto failed(const std::string& line, const std::string& reason) {
    return AllOf(StartsWith("sspkg32u "), HasSubstr("(" + line + ") level 10: DllMain(" + reason + ") of "),
                 HasSubstr("package_test"), EndsWith(" failed with status -9\n"));
}

/// Fails one phase, and answers the others with a warning.
template <int kFailingPhase>
std::int32_t entry(std::uint32_t phase) noexcept {
    standin::LogCapture::write("ran " + std::to_string(phase));
    return static_cast<int>(phase) == kFailingPhase ? -9 : 9;
}

TEST(Package, LogsAPhaseBeforeItRunsOnAttachAndAfterOnDetach) {
    const standin::LogCapture log;
    Package package(entry<-1>);
    for (const DWORD reason : {1U, 2U, 3U, 0U}) EXPECT_TRUE(package.onLoaderEvent(nullptr, reason));

    EXPECT_THAT(log.lines(), ElementsAre(logged(0), ran(0), logged(2), ran(2), ran(4), ran(5), ran(3),
                                         logged(3), ran(1), logged(1)));
}

std::vector<std::string> logOfRefusedAttach(tPackageEntry failingEntry) {
    const standin::LogCapture log;
    Package package(failingEntry);
    EXPECT_FALSE(package.onLoaderEvent(nullptr, 1));
    EXPECT_TRUE(package.onLoaderEvent(nullptr, 0));
    return log.lines();
}

TEST(Package, AfterAFailedAttachItUndoesOnlyThePhasesThatWereDone) {
    const auto refusal = failed("84", "DLL_PROCESS_ATTACH");
    EXPECT_THAT(logOfRefusedAttach(entry<0>), ElementsAre(logged(0), ran(0), refusal));
    EXPECT_THAT(logOfRefusedAttach(entry<2>),
                ElementsAre(logged(0), ran(0), logged(2), ran(2), refusal, ran(1), logged(1)));
}

TEST(Package, AThreadMayBeRefusedOnlyAsItAttaches) {
    const standin::LogCapture log;
    EXPECT_FALSE(Package(entry<4>).onLoaderEvent(nullptr, 2));
    EXPECT_TRUE(Package(entry<5>).onLoaderEvent(nullptr, 3));

    EXPECT_THAT(log.lines(), ElementsAre(ran(4), failed("94", "DLL_THREAD_ATTACH"), ran(5)));
}

TEST(Package, ItsPhasesLieWithinTheLifeOfEveryStaticObject) {
    const standin::LogCapture log;
    { const host::LoadedModule probe(host::libraryFolder() + L"probe.dll"); }

    EXPECT_THAT(log.lines(),
                ElementsAre("constructed", logged(0), logged(2), logged(3), logged(1), "destroyed"));
}

}  // namespace
}  // namespace nQZMorwen100
