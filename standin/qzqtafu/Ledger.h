// What the driver keeps for the tests: counts of what is open, and a journal of the writes to devices.
#pragma once

#include <string>
#include <vector>

#include "Linkage.h"
#include "standin/qzqtafu/Usage.h"

namespace standin {

void count(int Usage::*what, int change) noexcept;

/// Notes sessions whose client has gone, so that nobody can close them any more.
void abandonFirmwareSessions(int sessions) noexcept;

void addToJournal(std::string entry);

/// Counts its owner for as long as it lives.
template <int Usage::*kWhat>
struct Counted {
    Counted() noexcept { count(kWhat, +1); }
    ~Counted() { count(kWhat, -1); }

    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
};

QZQTAFU_API Usage currentUsage() noexcept;
QZQTAFU_API std::vector<std::string> drainJournal() noexcept;

/// Empties the journal and forgets past mistakes. What is still open stays counted.
QZQTAFU_API void resetLedger() noexcept;

}  // namespace standin
