// Gives out numbers that stand for firmware sessions. Handles go up in order and come round again; from then
// on the most recently freed ones are passed over, so that a stale handle does not name a stranger's session.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

namespace nQZWQJ100 {
class iFirmwareSession;
}

namespace nQZMorwen100 {

/// It takes no lock, and does not own the sessions. A call whose status holds an error does nothing.
class tHandleMap {
public:
    static constexpr std::uint32_t kFirstHandle = 0xC0000000;
    static constexpr std::uint32_t kInvalidHandle = 0xCFFFFFFF;

    explicit tHandleMap(std::uint32_t lastHandle = kInvalidHandle - 1) noexcept;

    /// kInvalidHandle on failure.
    std::uint32_t add(nQZWQJ100::iFirmwareSession* session, std::int32_t* status) noexcept;

    /// Null on failure.
    nQZWQJ100::iFirmwareSession* remove(std::uint32_t handle, std::int32_t* status) noexcept;

private:
    static constexpr std::size_t kRememberedHandles = 100;

    std::uint32_t nextFreeHandle() noexcept;
    bool isFree(std::uint32_t handle) const noexcept;

    std::map<std::uint32_t, nQZWQJ100::iFirmwareSession*> sessions_;
    std::uint32_t lastHandle_;
    std::uint32_t nextHandle_ = kFirstHandle;
    std::array<std::uint32_t, kRememberedHandles> recentlyFreed_{};  ///< A ring.
    std::size_t oldestFreed_ = 0;
    bool wrapped_ = false;
};

}  // namespace nQZMorwen100
