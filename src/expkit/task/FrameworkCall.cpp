#include "expkit/task/FrameworkCall.h"

namespace expkit {
namespace {

thread_local FrameworkCall* current = nullptr;

}  // namespace

FrameworkCall::FrameworkCall() noexcept : outermost_(current == nullptr) {
    if (outermost_) current = this;
}

FrameworkCall::~FrameworkCall() {
    if (!outermost_) return;
    current = nullptr;
    if (gate_) gate_->open();
}

std::shared_ptr<AnswerGate> FrameworkCall::gate() {
    if (!current) return nullptr;
    if (!current->gate_) current->gate_ = std::make_shared<AnswerGate>();
    return current->gate_;
}

}  // namespace expkit
