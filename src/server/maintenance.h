#pragma once

#include <optional>
#include <stop_token>

#include "platform/timer_queue.h"
#include "server/services.h"

namespace gk::server {

/// The periodic work that can take long, on a thread of its own.
///
/// Every half hour it sets the terminals' clocks and, once a day, purges the old events. Every minute it has the
/// terminals that are connected told what is pending for them, and looks whether a new day has begun, and then removes
/// the links that have expired and activates those that have fallen due.
class CMaintenance {
public:
    CMaintenance(const Services& services, CDatabase& database)
        : m_services(services), m_database(database), m_thread(services.clock) {}

    /// Breaks off the running work and waits for it.
    ~CMaintenance();

    void Start();

private:
    void RetryPendingDeliveries();
    void DoDailyWork();
    void PurgeOldEvents();

    /// True for the first question of each day, which `lastDay` remembers.
    bool BeginsNewDay(std::optional<OleDate>& lastDay) const;

    const Services& m_services;
    CDatabase& m_database;
    std::optional<OleDate> m_lastDailyWork;
    std::optional<OleDate> m_lastPurge;
    std::stop_source m_stop;
    CTimerQueue m_thread;
    CTimer m_everyMinute{m_thread};
    CTimer m_everyHalfHour{m_thread};
};

}  // namespace gk::server
