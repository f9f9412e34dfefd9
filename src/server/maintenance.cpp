#include "server/maintenance.h"

#include <chrono>
#include <utility>

#include "protocol/node_flags.h"
#include "server/core/operation_gates.h"
#include "server/core/options.h"
#include "server/core/watchdog_link.h"
#include "server/storage/database.h"
#include "server/terminals/terminal_registry.h"
#include "server/terminals/terminal_upkeep.h"
#include "server/users/link_validity.h"
#include "server/users/user_distribution.h"

namespace gk::server {
namespace {

constexpr int kMaxActivationPasses = 5;
constexpr DateFields kEarliestDate{.year = 100, .month = 1, .day = 1};

}  // namespace

CMaintenance::~CMaintenance() {
    m_stop.request_stop();
    m_thread.Stop();
}

void CMaintenance::Start() {
    m_everyMinute.StartRepeating(std::chrono::minutes(1), [this] {
        RetryPendingDeliveries();
        DoDailyWork();
    });
    m_everyHalfHour.StartRepeating(std::chrono::minutes(30), [this] {
        PurgeOldEvents();
        m_services.upkeep.SetClocks();
    });
}

void CMaintenance::DoDailyWork() {
    if (m_services.gates.IsMemoryLocked() != kOk || !BeginsNewDay(m_lastDailyWork)) return;

    m_services.validity.DeleteExpiredNodeUsers(m_stop.get_token());
    m_services.watchdog.Beat();
    for (int pass = 0; pass < kMaxActivationPasses; ++pass) {
        const bool complete = m_services.validity.SyncPendingNodeUsers(m_stop.get_token());
        m_services.watchdog.Beat();
        if (complete) return;
    }
}

void CMaintenance::RetryPendingDeliveries() {
    for (const NodeId node : m_services.terminals.Connected()) {
        const NodeState terminal = m_services.terminals.Get(node);
        if (terminal.TakesUsers() && (terminal.flags & kNodeFlagSyncPending) != 0) {
            m_services.distribution.ScheduleDelivery(node);
        }
    }
}

void CMaintenance::PurgeOldEvents() {
    const std::int32_t keptDays = m_services.options.Get().logage;
    if (!BeginsNewDay(m_lastPurge) || keptDays <= 0) return;

    const OleDate from = OleDate::FromFields(kEarliestDate).value_or(OleDate());
    const OleDate to = m_services.clock.LocalNow().StartOfDay() - std::chrono::days(keptDays);
    for (const auto deleteEvents : {db::GKDB_DeleteSystemEventLog, db::GKDB_DeleteLoginEventLog}) {
        deleteEvents(m_database.Handle(), from, to, nullptr, db::kCommit);
        m_services.watchdog.Beat();
    }
}

bool CMaintenance::BeginsNewDay(std::optional<OleDate>& lastDay) const {
    const OleDate today = m_services.clock.LocalNow().StartOfDay();
    return std::exchange(lastDay, today) != today;
}

}  // namespace gk::server
