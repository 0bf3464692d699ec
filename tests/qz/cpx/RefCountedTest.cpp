#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "qz/cpx/RefCounted.h"

namespace qz::cpx {
namespace {

struct Counted {
    virtual void addRef() noexcept = 0;
    virtual void release() noexcept = 0;
};

struct Holder : RefCountedImplementation<Counted> {
    std::shared_ptr<int> payload = std::make_shared<int>();
};

TEST(RefCounted, OnlyTheLastReleaseOfAnyThreadDestroysTheWholeObject) {
    auto* holder = new Holder;
    const std::weak_ptr<int> payload = holder->payload;

    std::vector<std::jthread> threads(4);
    for (std::size_t i = 0; i < threads.size(); ++i) holder->addRef();
    for (std::jthread& thread : threads) {
        thread = std::jthread([&payload, counted = static_cast<Counted*>(holder)] {
            for (int i = 0; i < 10'000; ++i) {
                counted->addRef();
                counted->release();
            }
            EXPECT_FALSE(payload.expired());
            counted->release();
        });
    }
    threads.clear();

    EXPECT_TRUE(payload.expired());
}

}  // namespace
}  // namespace qz::cpx
