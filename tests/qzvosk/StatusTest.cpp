/*
 * Covers a fixed-size status record, a status with getters for its site, and the conversions
 * between these, JSON payloads and exceptions. In both an error outranks a warning, a warning
 * outranks 0, and the first of two alike stays with its site. The adapters lend a status in
 * another form for the length of a scope and bring the outcome back when that scope ends.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "qzerr/Exception.h"
#include "qzvosk/Status2.h"
#include "qzvosk/StatusAdapters.h"
#include "qzvosk/tStatusRecord.h"

namespace nQZMorwen100::nQZVOSK000 {
namespace {

using nQZTRQ100::tStatus2;

std::string describe(const tStatus2& status) {
    return std::to_string(status.code) + " " + status.getComponent() + "|" + status.getFile() + "|" +
           std::to_string(status.getLine());
}

TEST(StatusRecord, KeepsItsFirstErrorAndWhereItArose) {
    tStatusRecord record;
    EXPECT_FALSE(setStatus(record, 0));
    EXPECT_TRUE(setStatus(record, 5, {"a longer path", 1}));
    EXPECT_TRUE(setStatus(record, -52000, {"path", 2}));
    EXPECT_FALSE(setStatus(record, -1));
    EXPECT_EQ(record.code, -52000);
    EXPECT_STREQ(record.file.data(), "path");
    EXPECT_EQ(record.line, 2U);
}

TEST(StatusRecord, ALongComponentLosesItsEndAndALongPathItsMiddle) {
    std::string path;
    // The 75 characters from `0` to `z` come in a row without a repeat, so a cut at the wrong
    // place shows.
    for (int i = 0; i < 150; ++i) path += static_cast<char>('0' + i % 75);

    // 100 characters fit. From 101 on, the first 49, two dots and the last 49 make 100; a path of
    // 101 thus loses 3.
    for (const std::size_t length : {100U, 101U, 150U}) {
        const std::string given = path.substr(0, length);
        tStatusRecord record;
        setStatus(record, -1, {given.c_str(), 1, "abcdefghijkl"});
        EXPECT_STREQ(record.component.data(), "abcdefghi");
        EXPECT_EQ(record.file.data(),
                  length == 100 ? given : given.substr(0, 49) + ".." + given.substr(length - 49));
    }
}

TEST(StatusRecord, OneThatDeclaresASmallerSizeCarriesTheCodeAlone) {
    tStatusRecord record;
    // With 8 the record claims to end before its file, which may then be neither written nor read.
    // The stray `x` set below must therefore not reach the payload.
    record.size = 8;
    EXPECT_TRUE(setStatus(record, -1));
    EXPECT_STREQ(record.file.data(), "");

    record.file.front() = 'x';
    qzerr::Status payload;
    EXPECT_TRUE(statusToErrorData(record, payload));
    EXPECT_EQ(payload.code, -1);
    EXPECT_EQ(payload.json, nullptr);
}

TEST(StatusRecord, OnlyAnErrorIsThrownAndItsPayloadNamesTheSite) {
    tStatusRecord record;
    setStatus(record, 7);
    EXPECT_NO_THROW(throwIfError(record));

    setStatus(record, -50150, {"Source", 47});
    try {
        throwIfError(record);
        ADD_FAILURE() << "nothing was thrown";
    } catch (const qzerr::Exception& exception) {
        EXPECT_EQ(exception.status().code, -50150);
        EXPECT_STREQ(exception.what(), R"({"file":"Source","line":47,"component":"talmoc"})");
    }
}

TEST(StatusRecord, AScopeLeftByAnExceptionThrowsNoSecondOne) {
    struct FailingScope {
        FailingScope() { setStatus(record, -1); }
        // A destructor is `noexcept` by default, and a throw from it would then end the program.
        // The same happens if it throws while `first` is unwinding the stack, hence the check for
        // that.
        ~FailingScope() noexcept(false) { throwIfErrorUnlessUnwinding(record); }
        tStatusRecord record;
    };
    const auto leaveByException = [] {
        const FailingScope scope;
        throw std::runtime_error("first");
    };
    EXPECT_THROW(FailingScope(), qzerr::Exception);
    EXPECT_THROW(leaveByException(), std::runtime_error);
}

TEST(StatusAdapters, LendTheCallersStatusAndBringBackOnlyWhatIsWorse) {
    const struct {
        std::int32_t held, raised;
        const char* outcome;
    } cases[] = {{0, 0, "0 ||0"},
                 {0, 7, "7 talmoc|Callee|2"},
                 {5, 7, "5 a long component|Caller|1"},
                 {5, -2, "-2 talmoc|Callee|2"},
                 {-1, -2, "-1 a long component|Caller|1"}};
    for (const auto& [held, raised, outcome] : cases) {
        tStatus2 viaRecord;
        // With 0 held this records nothing, so the site stays empty. A record keeps nine
        // characters of a component; getting `a long component` back in full shows that an outcome
        // no worse isn't written back.
        setStatus(viaRecord, held, {"Caller", 1, "a long component"});
        tStatus2 viaPayload = viaRecord;
        {
            tStatusRecordAdapter record(viaRecord);
            EXPECT_EQ(record.record().code, held);
            setStatus(record.record(), raised, {"Callee", 2});

            tErrorStatusAdapter payload(viaPayload);
            EXPECT_EQ(payload.payload().code, held);
            qzerr::setErrorCodeAndLocation(payload.payload(), raised, {"Callee", 2});
        }
        EXPECT_EQ(describe(viaRecord), outcome);
        EXPECT_EQ(describe(viaPayload), outcome);
    }
}

TEST(Status2, BecomesAPayloadWithItsSite) {
    tStatus2 status;
    setStatus(status, -3, {"Source", 47, "driver"});
    qzerr::Status payload;
    toErrorData(status, payload);
    EXPECT_EQ(payload.code, -3);
    EXPECT_STREQ(payload.json, R"({"file":"Source","line":47,"component":"driver"})");
}

TEST(Status2, APayloadWithoutItsFileOrComponentGivesTheCodeAlone) {
    // Either of the two missing is enough to drop the line as well.
    for (const char* json : {R"({"line":3,"component":"c"})", R"({"file":"f","line":3})"}) {
        qzerr::Status payload;
        // The code goes first, because a change of code empties a payload that is already there.
        payload.setCode(-3);
        payload.copyJson(json);
        tStatus2 status;
        mergeIntoStatus2(payload, status);
        EXPECT_EQ(describe(status), "-3 ||0");
    }
}

}  // namespace
}  // namespace nQZMorwen100::nQZVOSK000
