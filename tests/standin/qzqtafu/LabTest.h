// A test that has the lab rig loaded and a session on its storage.
#pragma once

#include <cstdint>
#include <utility>

#include <gtest/gtest.h>

#include "qzqtafu/nStorageSession.h"
#include "standin/rig/Rig.h"

namespace standin {

using nQZKVQ100::tAttributeID;
using nQZKVQ100::tStatus2;
using nQZKVQ100::tStorageClass;
using rig::guidOf;
using Reader = nQZKVQ100::tStorageSessionReaderWithLock;
using Writer = nQZKVQ100::tStorageSessionWriterWithLock;

class LabTest : public testing::Test {
protected:
    LabTest() {
        rig::loadLab();
        session_ = nQZKVQ100::tStorageSessionBuilderAndBroker::getSession({}, status_);
    }

    ~LabTest() override {
        nQZKVQ100::tStorageSessionBuilderAndBroker::releaseSession(session_, status_);
        EXPECT_EQ(status_.code, 0);
        EXPECT_EQ(rig::usage(), Usage{});
    }

    /// The code that the calls so far have left, which is then cleared. A test ends with none.
    std::int32_t takeCode() { return std::exchange(status_, {}).code; }

    rig::Scope rig_;
    tStatus2 status_;
    nQZKVQ100::iStorageSession* session_ = nullptr;
};

}  // namespace standin
