#pragma once

#include <mutex>

#include "msg/net_user_manager.h"
#include "platform/clock.h"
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
        CPass(std::mutex& mutex, int* counter) : m_mutex(mutex), m_counter(counter) {}

        std::mutex& m_mutex;
        int* m_counter;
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
    bool HasDeletionRun() const;

    const CClock& m_clock;
    mutable std::mutex m_mutex;
    int m_userUpdates = 0;
    int m_dailyPasses = 0;
    ConsoleId m_deletingConsole = 0;
    TimePoint m_deletionRunEnd;
};

}  // namespace gk::server
