// An expert that answers at once even if the real one cannot be built yet. A null expert stands in, while a
// thread keeps trying; the real expert then catches up on what the framework asked in the meantime.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "bramble/CqzCS.h"
#include "expkit/expert/ForwardingExpert.h"
#include "expkit/expert/NullExpert.h"
#include "expkit/expert/RetryThread.h"

namespace expkit {

class RetryExpertBase : public ForwardingExpert<Expert> {
public:
    void getExpertId(GUID& id) const override { current().getExpertId(id); }
    std::wstring getDisplayName() const override { return current().getDisplayName(); }
    std::wstring getVersionString() const override { return current().getVersionString(); }
    std::wstring getShortName() const override { return current().getShortName(); }

    void getItemNames(std::vector<ItemId>& names) override;
    void getAllItemProperties(std::vector<BagPtr>& bags) override;
    bool handOverAllItemProperties(const std::function<bool(const BagPtr&)>& take) override;
    void setLanguage(std::uint32_t languageId) override;
    void validateCreateItem(const PropertyBagHandle& bag, TagSet& handled, std::wstring& text) override;
    BagPtr createItem(const PropertyBagHandle& bag, std::wstring& text) override;
    void importItem(PropertyBagHandle bag, std::wstring& text, std::vector<ItemId>& names,
                    std::uint32_t& result) override;
    HRESULT translateException(std::wstring* description) override;

protected:
    RetryExpertBase(NotificationHandler& frameworkHandler, ExpertFactory makeNull, ExpertFactory makeReal,
                    std::uint32_t intervalMs);

private:
    static constexpr std::uint32_t kNoLanguage = 0;

    Expert& current() const noexcept { return *current_; }
    /// Offers an owed language again first: one attempt for each call.
    Expert& target() noexcept override;

    /// Answers whether the real expert is current and the framework has heard of the items it serves.
    bool tryCreateExpert(ExpertFactory makeReal) noexcept;
    void replayLanguage();
    /// Answers whether the framework has heard of them, if it asked for items while none were served.
    bool announceItems() noexcept;

    std::unique_ptr<Expert> real_;
    std::unique_ptr<Expert> null_;  ///< Stays, for the calls that are still on it when the real one arrives.
    std::atomic<Expert*> current_;

    // A call records itself before it reads the current expert, and the replay reads the records after the
    // exchange. So a call that races with the exchange reaches the real expert one way or the other.
    std::atomic<bool> namesRequested_ = false;
    Bramble::CqzCS languageLock_;  ///< Guards the language, and is held while an expert is told of it.
    std::uint32_t language_ = kNoLanguage;
    /// The real expert could not take the language when it arrived.
    std::atomic<bool> languageOwed_ = false;

    RetryThread thread_;  ///< Last, so that it is joined before anything it uses is destroyed.
};

/// E is the real expert, whose constructor throws while it cannot work. I is its identity.
template <class E, class I>
class RetryExpert final : public RetryExpertBase {
public:
    static constexpr std::uint32_t kDefaultIntervalMs = 1000;

    explicit RetryExpert(NotificationHandler& frameworkHandler, std::uint32_t intervalMs = kDefaultIntervalMs)
        : RetryExpertBase(frameworkHandler, &makeExpert<NullExpert<I>>, &makeExpert<E>, intervalMs) {}
};

}  // namespace expkit
