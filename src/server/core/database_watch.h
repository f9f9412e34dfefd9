#pragma once

#include <cstdint>
#include <thread>

#include "platform/clock.h"

namespace gk::server {

class CServiceHost;

/// Ends the server as for a lost database once a database has stopped answering. A database server that hangs would
/// otherwise hold every thread that asks it, and with them the consoles and the doors, for as long as it hangs. On a
/// thread of its own, since any other may be among those that hang; the database module's own probe tells a hang from
/// a call that rightly takes long.
class CDatabaseWatch {
public:
    /// Long enough for the suspicion and the probe that confirms it, and short enough that a console which asked
    /// during the stall has its answer before its own time-out of 12 seconds.
    static constexpr std::int32_t kStallSeconds = 8;

    /// Watches until it is destroyed, or until it has found a stall.
    CDatabaseWatch(const CClock& clock, CServiceHost& host);

private:
    std::jthread m_thread;
};

}  // namespace gk::server
