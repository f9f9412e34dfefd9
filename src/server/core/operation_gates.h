#pragma once

#include "msg/net_user_manager.h"
#include "platform/clock.h"
#include "platform/mutex.h"
#include "protocol/result_codes.h"

namespace gk::server {

/// The connection id of a console.
using ConsoleId = msg::ConnectionId;

/// The states that keep changes of users apart. They refuse and never wait.
///
/// A *user update* lasts while a change is carried to the terminals. A *deletion run* lasts from a console's first
/// deletion of a user until ten seconds after its last, and also while the daily pass activates links.
class COperationGates {
public:
    /// Keeps a state up while it lives. False when the state was refused.
    class [[nodiscard]] CPass {
    public:
        CPass(const CPass&) = delete;
        CPass& operator=(const CPass&) = delete;
        ~CPass();

        explicit operator bool() const { return m_counter != nullptr; }

    private:
        friend class COperationGates;
        CPass(CMutex& mutex, int* counter) : m_mutex(mutex), m_counter(counter) {}

        CMutex& m_mutex;
        int* const m_counter GK_PT_GUARDED_BY(m_mutex);
    };

    explicit COperationGates(const CClock& clock) : m_clock(clock) {}

    /// `GKSERVER_ERROR_LOCKED_MEM` during a user update.
    ResultCode IsMemoryLocked() const;

    /// Refused during another user update.
    CPass TryBeginUserUpdate();

    bool IsDeletionRunActive() const;

    /// Starts the console's deletion run or makes it last longer. `GKSERVER_ERROR_LOCKED_MEM` during anybody else's.
    ResultCode JoinDeletionRun(ConsoleId console);

    /// A deletion has ended, which may have taken long: the ten seconds of the console's run count from now.
    void NoteDeletion(ConsoleId console);

    /// Ends a console's run at once, because no bulk deletion is left.
    void EndDeletionRun();

    /// Refused during a deletion run.
    CPass TryBeginDailyPass();

private:
    bool HasDeletionRun() const GK_REQUIRES(m_mutex);

    const CClock& m_clock;
    mutable CMutex m_mutex;
    int m_userUpdates GK_GUARDED_BY(m_mutex) = 0;
    int m_dailyPasses GK_GUARDED_BY(m_mutex) = 0;
    ConsoleId m_deletingConsole GK_GUARDED_BY(m_mutex) = 0;
    TimePoint m_deletionRunEnd GK_GUARDED_BY(m_mutex);
};

}  // namespace gk::server
