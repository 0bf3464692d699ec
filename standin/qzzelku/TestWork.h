// Marks what a thread does as the work of a test or a stand-in, rather than of the code under test.
#pragma once

#include "Linkage.h"

namespace standin {

/// While one lives, this thread's allocations and calls are not failed, counted or hooked. May be nested.
class TestWork {
public:
    QZZELKU_API TestWork() noexcept;
    QZZELKU_API ~TestWork();

    TestWork(const TestWork&) = delete;
    TestWork& operator=(const TestWork&) = delete;

    QZZELKU_API static bool isUnderWay() noexcept;
};

}  // namespace standin
