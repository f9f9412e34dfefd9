#pragma once

#include <string_view>

#include "protocol/result_codes.h"
#include "server/observer.h"

namespace gk::server {

/// The program around a running service. Its functions may be called from any thread and return at once.
class CServiceHost {
public:
    /// Stops the service and starts it again, after a second in which the last reply can leave.
    virtual void ScheduleRestart() = 0;

    /// Ends the program in such a way that the watchdog starts it again.
    virtual void Abort() = 0;

    /// Writes the notice to standard error and hands it to the windows, if there are any.
    virtual void Report(Notice notice, std::string_view detail = {}) = 0;

    /// Aborts, after saying why to standard error and to the watchdog's log. The database module's last error text is
    /// the reason. Only the first call of a run says it, since every thread that uses the database soon finds it lost.
    virtual void AbortForLostDatabase() = 0;

    /// The same, for the reason given.
    virtual void AbortForLostDatabase(std::string_view reason) = 0;

    void AbortIfDatabaseLost(ResultCode result) {
        if (result == GKDBSVR_ERR_CONNECTION_LOST) AbortForLostDatabase();
    }

protected:
    ~CServiceHost() = default;
};

}  // namespace gk::server
