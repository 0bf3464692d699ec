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
    if (!real_) {
        try {
            real_ = makeReal(frameworkHandler());
        } catch (...) {
            return false;
        }
        current_ = real_.get();
        // Nobody waits for the outcome of the replay. A language that the real expert cannot take now stays
        // owed.
        try {
            replayLanguage();
        } catch (...) {
        }
    }
    // A framework that was given no items waits to hear of them, so an announcement that fails is made
    // again at the next attempt.
    return announceItems();
}

void RetryExpertBase::replayLanguage() {
    const std::scoped_lock lock(languageLock_);
    languageOwed_ = false;
    if (language_ == kNoLanguage) return;
    try {
        real_->setLanguage(language_);
    } catch (...) {
        languageOwed_ = true;
        throw;
    }
}

Expert& RetryExpertBase::target() noexcept {
    // Until the real expert is there, any request learns that no item is, and the framework waits to hear of
    // its items.
    namesRequested_ = true;
    // The framework was told that its language was taken, and may never set it again.
    if (languageOwed_) {
        try {
            replayLanguage();
        } catch (...) {
        }
    }
    return current();
}

/// Holds no lock, because the framework may call back from its notification.
bool RetryExpertBase::announceItems() noexcept {
    try {
        return !namesRequested_ || real_->announceServedItems();
    } catch (...) {
        return false;
    }
}

void RetryExpertBase::getItemNames(std::vector<ItemId>& names) {
    namesRequested_ = true;
    target().getItemNames(names);
}

void RetryExpertBase::getAllItemProperties(std::vector<BagPtr>& bags) {
    namesRequested_ = true;
    target().getAllItemProperties(bags);
}

bool RetryExpertBase::handOverAllItemProperties(const std::function<bool(const BagPtr&)>& take) {
    namesRequested_ = true;
    return target().handOverAllItemProperties(take);
}

void RetryExpertBase::setLanguage(std::uint32_t languageId) {
    const std::scoped_lock lock(languageLock_);
    const std::uint32_t inUse = language_;
    language_ = languageId;
    try {
        current().setLanguage(languageId);
    } catch (...) {
        // A refused language leaves the one in use, which is the one still owed, if any.
        language_ = inUse;
        throw;
    }
    languageOwed_ = false;
}

void RetryExpertBase::validateCreateItem(const PropertyBagHandle& bag, TagSet& handled, std::wstring& text) {
    target().validateCreateItem(bag, handled, text);
}

BagPtr RetryExpertBase::createItem(const PropertyBagHandle& bag, std::wstring& text) {
    return target().createItem(bag, text);
}

void RetryExpertBase::importItem(PropertyBagHandle bag, std::wstring& text, std::vector<ItemId>& names,
                                 std::uint32_t& result) {
    target().importItem(std::move(bag), text, names, result);
}

HRESULT RetryExpertBase::translateException(std::wstring* description) {
    return current().translateException(description);
}

}  // namespace expkit
