#include "expkit/expert/RetryExpert.h"

#include <mutex>
#include <utility>

namespace expkit {

RetryExpertBase::RetryExpertBase(NotificationHandler& frameworkHandler, ExpertFactory makeNull,
                                 ExpertFactory makeReal, std::uint32_t intervalMs)
    : ForwardingExpert(frameworkHandler),
      null_(makeNull(frameworkHandler)),
      current_(null_.get()),
      thread_([this, makeReal] { return tryCreateExpert(makeReal); }, intervalMs) {
    if (!tryCreateExpert(makeReal)) thread_.start();
}

bool RetryExpertBase::tryCreateExpert(ExpertFactory makeReal) noexcept {
    try {
        real_ = makeReal(frameworkHandler());
    } catch (...) {
        return false;
    }
    current_ = real_.get();

    // Nobody waits for the outcome of a replay, and one that fails is no reason to skip the other.
    for (const auto replay : {&RetryExpertBase::replayLanguage, &RetryExpertBase::announceItems}) {
        try {
            (this->*replay)();
        } catch (...) {
        }
    }
    return true;
}

void RetryExpertBase::replayLanguage() {
    const std::scoped_lock lock(languageLock_);
    if (language_ != kNoLanguage) real_->setLanguage(language_);
}

/// Holds no lock, because the framework may call back from its notification.
void RetryExpertBase::announceItems() {
    std::vector<ItemId> names;
    if (namesRequested_) real_->getItemNames(names);
    if (!names.empty()) frameworkHandler().notifyItems(NotificationKind::kAdded, names);
}

void RetryExpertBase::getItemNames(std::vector<ItemId>& names) {
    namesRequested_ = true;
    current().getItemNames(names);
}

void RetryExpertBase::getAllItemProperties(std::vector<BagPtr>& bags) {
    namesRequested_ = true;
    current().getAllItemProperties(bags);
}

void RetryExpertBase::setLanguage(std::uint32_t languageId) {
    const std::scoped_lock lock(languageLock_);
    language_ = languageId;
    current().setLanguage(languageId);
}

void RetryExpertBase::validateCreateItem(const PropertyBagHandle& bag, TagSet& handled, std::wstring& text) {
    current().validateCreateItem(bag, handled, text);
}

BagPtr RetryExpertBase::createItem(const PropertyBagHandle& bag, std::wstring& text) {
    return current().createItem(bag, text);
}

void RetryExpertBase::importItem(PropertyBagHandle bag, std::wstring& text, std::vector<ItemId>& names,
                                 std::uint32_t& result) {
    current().importItem(std::move(bag), text, names, result);
}

HRESULT RetryExpertBase::translateException(std::wstring* description) {
    return current().translateException(description);
}

}  // namespace expkit
