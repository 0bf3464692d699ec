// What the driver's users hold of it at one moment, for the tests' leak checks.
#pragma once

#include <ostream>

namespace standin {

struct Usage {
    int sessions = 0;
    int sandboxes = 0;
    int clients = 0;           ///< Device clients and their factories.
    int firmwareSessions = 0;  ///< One that was never closed counts until the next rig is loaded.
    int calibrationSessions = 0;
    int listeners = 0;
    int deadlocks = 0;  ///< Calls that were refused because their thread already held the storage's lock.

    friend bool operator==(const Usage&, const Usage&) = default;

    friend std::ostream& operator<<(std::ostream& out, const Usage& usage) {
        return out << usage.sessions << " sessions, " << usage.sandboxes << " sandboxes, " << usage.clients
                   << " clients, " << usage.firmwareSessions << " firmware sessions, "
                   << usage.calibrationSessions << " calibration sessions, " << usage.listeners
                   << " listeners, " << usage.deadlocks << " deadlocks";
    }
};

}  // namespace standin
