#include "standin/qzqtafu/Ledger.h"

#include <mutex>
#include <utility>

namespace standin {
namespace {

std::mutex ledgerMutex;  // Guards the three below. No lock is taken inside it.
Usage usage;
int abandonedFirmwareSessions = 0;
std::vector<std::string> journal;

}  // namespace

void count(int Usage::*what, int change) noexcept {
    const std::lock_guard lock(ledgerMutex);
    usage.*what += change;
}

void abandonFirmwareSessions(int sessions) noexcept {
    const std::lock_guard lock(ledgerMutex);
    abandonedFirmwareSessions += sessions;
}

void addToJournal(std::string entry) {
    const std::lock_guard lock(ledgerMutex);
    journal.push_back(std::move(entry));
}

Usage currentUsage() noexcept {
    const std::lock_guard lock(ledgerMutex);
    return usage;
}

std::vector<std::string> drainJournal() noexcept {
    const std::lock_guard lock(ledgerMutex);
    return std::exchange(journal, {});
}

void resetLedger() noexcept {
    const std::lock_guard lock(ledgerMutex);
    usage.firmwareSessions -= std::exchange(abandonedFirmwareSessions, 0);
    usage.deadlocks = 0;
    journal.clear();
}

}  // namespace standin
