#pragma once

#include <optional>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/home.h"
#include "platform/timer_queue.h"
#include "protocol/result_codes.h"

namespace gk::server {

class COptions;
struct ServerSettings;

/// Copies of the file database, on request and on the schedule of the options.
class CBackup {
public:
    CBackup(const CClock& clock, const ServerSettings& settings, const COptions& options, const CHome& home);

    /// Puts a consistent snapshot in place of `target`, on the calling thread. `GKSERVER_ERROR_BACKUPNOTSUPPORTED`
    /// under the SQL Server kinds, `GKSERVER_ERROR_DBBACKUPFAIL` for any other failure.
    ResultCode CopyDatabaseFile(const Path& target) const;

    /// Starts the hourly check anew, or stops it, as the options in force say.
    void Reschedule();

    /// Waits for an automatic backup that is due or running.
    void WaitUntilIdle() { m_thread.Flush(); }

private:
    void BackUpIfDue();

    const CClock& m_clock;
    const ServerSettings& m_settings;
    const COptions& m_options;
    const CHome& m_home;
    std::optional<OleDate> m_lastBackup;  // Its day. Belongs to the thread below.
    CTimerQueue m_thread;
    CTimer m_hourlyCheck{m_thread};
};

}  // namespace gk::server
