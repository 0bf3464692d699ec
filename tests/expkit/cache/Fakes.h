// Items that write down what is asked of them, and their factory.
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "expkit/cache/ItemFactory.h"
#include "expkit/com/HResultException.h"
#include "tests/expkit/task/Fakes.h"

namespace expkit::test {

inline constexpr Tag<std::wstring> kName{0x1000};
inline constexpr Tag<std::int32_t> kTemperature{0x2000};  ///< The only dynamic one.

using Lines = std::vector<std::wstring>;

/// One line for each call, in the order of the calls on all threads.
class Journal {
public:
    void write(const auto&... words) {
        const standin::TestWork exempt;
        std::wostringstream line;
        (append(line, words), ...);
        const std::scoped_lock lock(mutex_);
        lines_.push_back(line.str().substr(1));
    }

    Lines take() {
        const std::scoped_lock lock(mutex_);
        return std::exchange(lines_, {});
    }

private:
    static void append(std::wostream& line, const auto& word) { line << L' ' << word; }
    static void append(std::wostream& line, const TagVector& tags) {
        for (const std::uint32_t tag : tags) line << L' ' << std::hex << tag << std::dec;
    }

    std::mutex mutex_;
    Lines lines_;
};

/// What all the items of one test have in common.
struct Script {
    Journal journal;
    std::atomic<int> itemsAlive = 0;
    bool valueMoves = false;
    ItemId otherItem;
    std::wstring message;
    TagSet tags;
    std::function<void()> outcome = [] {};  ///< Ends every action, and may throw.
};

class FakeItem final : public Item {
public:
    FakeItem(ItemId name, Script& script) : name_(std::move(name)), script_(script) { ++script_.itemsAlive; }
    ~FakeItem() override { --script_.itemsAlive; }

    Mode getTagKind(std::uint32_t tag) const override {
        return tag == kTemperature.id ? Mode::kDynamic : staticIf(tag == kName.id);
    }
    bool markStale() noexcept override { return stale_.exchange(true); }
    void refreshIfStale() override {
        if (stale_.exchange(false)) act("refresh");
    }
    bool updateTags(const TagVector& tags) override {
        act("update", tags);
        return script_.valueMoves;
    }
    PropertyBagHandle getProperties() const override {
        PropertyBagHandle bag = PropertyBagHandle::create();
        bag.set(kName, name_);
        bag.set(kTemperature, 20);
        return bag;
    }
    ItemId getName() const override { return name_; }
    bool isBuiltShort() const noexcept override { return false; }
    void onLanguageChanged(std::uint32_t languageId) override { act("language", languageId); }

    bool rename(const std::wstring& newName, std::uint32_t flags, ItemId& otherItem) override {
        otherItem = script_.otherItem;
        act("rename", newName, flags);
        return true;
    }
    void validateProperties(const PropertyBagHandle&, const TagVector& tags, TagSet& handled,
                            std::wstring& message) override {
        handled = script_.tags;
        say(message, "validate", tags);
    }
    void applyProperties(const PropertyBagHandle&, const TagVector& tags, bool& applyFlag,
                         std::wstring& message) override {
        say(message, "apply", tags, std::exchange(applyFlag, true));
    }
    void getDynamicTags(TagSet& tags) override {
        tags = script_.tags;
        act("dynamicTags");
    }

    void selfTest(std::int32_t mode, bool& result, std::wstring& message) override {
        say(message, "selfTest", mode);
        result = true;
    }
    void reset(std::int32_t mode, std::wstring& message) override { say(message, "reset", mode); }
    void selfCalibrate(std::wstring& message) override { say(message, "selfCalibrate"); }

    std::wstring beginFirmwareSession(bool flag, std::uint32_t value) override {
        act("begin", flag, value);
        return L"42";
    }
    void writeFirmwareImage(const std::wstring& session, bool flag, const std::wstring& imageName,
                            const BinaryImageHandle& image) override {
        act("write", session, flag, imageName, image.getSize());
    }
    void firmwareSessionOperation(const std::wstring& session, bool flag, const std::wstring& text) override {
        act("operate", session, flag, text);
    }
    void endFirmwareSession(const std::wstring& session) override { act("end", session); }
    void queryFirmwareManager(std::uint32_t& state, std::int32_t& progress, std::wstring& message) override {
        say(message, "query", state, progress);
        state = 2;
        progress = 50;
    }

    void deleteItem(std::int32_t mode, bool& flag, std::wstring& message) override {
        say(message, "delete", mode);
        flag = true;
    }
    void collectExportTags(TagSet& tags) override {
        tags = script_.tags;
        act("exportTags");
    }

private:
    void act(const auto&... words) {
        script_.journal.write(name_, words...);
        script_.outcome();
    }
    void say(std::wstring& message, const auto&... words) {
        message = script_.message;
        act(words...);
    }

    const ItemId name_;
    Script& script_;
    std::atomic<bool> stale_ = false;
};

/// Builds only the items that are in `stored`.
struct FakeFactory : ItemFactory {
    Names enumerateItemIds() override {
        ++enumerations;
        beforeEnumerating();
        return stored;
    }

    BuiltItems createItems(const Names& ids) override {
        beforeCreating();
        BuiltItems built;
        for (const ItemId& id : ids) {
            if (std::ranges::count(stored, id) > 0)
                built.items.emplace_back(std::make_unique<FakeItem>(id, script));
        }
        return built;
    }

    Script script;
    Names stored{L"b", L"a"};
    int enumerations = 0;
    std::function<void()> beforeEnumerating = [] {};
    std::function<void()> beforeCreating = [] {};
};

/// Runs `action`, and answers the HRESULT and the raise site of the exception that it must throw.
inline std::pair<std::uint32_t, std::string> refusalOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const HResultException& exception) {
        return {static_cast<std::uint32_t>(exception.getHResult()), exception.getStatusJson()};
    }
    return {};
}

}  // namespace expkit::test
