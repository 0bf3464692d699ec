#include "qztrqu/tStatus2.h"

#include <atomic>
#include <string>
#include <utility>

#include "standin/qzzelku/CallerOwned.h"

namespace nQZTRQ100 {
namespace {

class Description final : public iStatus2Description, public standin::CallerOwned {
public:
    Description(const char* component, const char* file, std::uint32_t line)
        : component_(component ? component : ""), file_(file ? file : ""), line_(line) {}

    void addRef() noexcept override { ++references_; }

    void release() noexcept override {
        if (--references_ == 0) delete this;
    }

    const char* getComponent() const noexcept override { return component_.c_str(); }
    const char* getFile() const noexcept override { return file_.c_str(); }
    std::uint32_t getLine() const noexcept override { return line_; }

private:
    std::atomic<std::uint32_t> references_ = 1;
    const std::string component_;
    const std::string file_;
    const std::uint32_t line_;
};

/// Takes over the reference on `next`.
void replace(iStatus2Description*& held, iStatus2Description* next) noexcept {
    if (iStatus2Description* old = std::exchange(held, next)) old->release();
}

}  // namespace

void tStatus2::_allocateImplementationObject(std::int32_t newCode, const char* component, const char* file,
                                             std::uint32_t line, const char*) noexcept {
    replace(description_, new Description(component, file, line));
    code = newCode;
}

void tStatus2::_assign(const tStatus2& other) noexcept {
    if (other.description_) other.description_->addRef();
    replace(description_, other.description_);
    code = other.code;
}

}  // namespace nQZTRQ100
