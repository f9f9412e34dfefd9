#include "server/terminals/terminal_upkeep.h"

#include "server/core/watchdog_link.h"
#include "server/storage/database.h"
#include "server/terminals/terminal_jobs.h"
#include "server/terminals/terminal_registry.h"
#include "termlink/terminal_link.h"

namespace gk::server {
namespace {

// The terminal must have had the answer to its log-in first.
constexpr Duration kApbValueDelay = std::chrono::seconds(1);

}  // namespace

void CTerminalUpkeep::ScheduleApbValue(NodeId node) {
    m_jobs.PostMerged(
        node, MergedTask::ApbValue, [this, node] { SendApbValue(node); }, kApbValueDelay);
}

void CTerminalUpkeep::SetClocks() const {
    for (const NodeId node : m_terminals.Connected()) {
        m_watchdog.Beat();
        const auto now = GKTerminalTime::From(m_clock.LocalNow());
        termlink::GKCOM_SetTerminalTime(node, &now, /*wait=*/false);
    }
}

void CTerminalUpkeep::SendApbValue(NodeId node) const {
    std::int32_t entry = 0;
    std::int32_t exit = 0;
    if (db::GKDB_GetNodeAPBValue(m_database.Handle(), node, &entry, &exit, nullptr) != kOk) return;
    termlink::GKCOM_SetTerminalAPBValue(node, entry != 0 || exit != 0 ? 1 : 0, /*wait=*/false);
}

}  // namespace gk::server
