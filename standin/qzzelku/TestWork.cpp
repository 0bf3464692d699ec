#include "standin/qzzelku/TestWork.h"

namespace standin {
namespace {

thread_local int depth = 0;

}  // namespace

TestWork::TestWork() noexcept {
    ++depth;
}

TestWork::~TestWork() {
    --depth;
}

bool TestWork::isUnderWay() noexcept {
    return depth > 0;
}

}  // namespace standin
