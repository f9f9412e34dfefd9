#include "server/core/event_hub.h"

#include <string>

#include "server/storage/database.h"

namespace gk::server {

void CEventHub::Attach(CEventSink* sink) {
    const CLock lock(m_mutex);
    m_sink = sink;
}

void CEventHub::Publish(LiveEventKind kind, const LiveEventRecord& event) const {
    const CSharedLock lock(m_mutex);
    if (m_sink) m_sink->PushEvent(kind, event);
}

void CEventHub::SendNodeStatusEvent(NodeId node, NodeStatus status, std::uint32_t flags, std::int32_t firmware) const {
    Publish(LiveEventKind::System,
            {.rowno = firmware,
             .logindex = static_cast<std::int32_t>(flags),
             .logtime = m_clock.LocalNow(),
             .userid = GKUserID(std::to_string(firmware)),
             .nodeid = node,
             .categoryOrAuthType = static_cast<std::int32_t>(SystemCategory::Terminal),
             .actionOrAuthResult = static_cast<std::int32_t>(SystemAction::TerminalStatusChanged),
             .resultOrFunctionKey = static_cast<std::int32_t>(status)});
}

ResultCode CEventHub::WriteSystemLog(CDatabase& database, const SystemLogEntry& entry, std::int32_t commit) const {
    if (!PassesLogFilter(m_options.Get().slogfilter, entry.kind)) return kOk;

    GKDB_SYSLOGINFO row{.logtime = m_clock.LocalNow(),
                        .userid = GKUserID(entry.operatorId),
                        .source = entry.source,
                        .category = entry.category,
                        .logaction = entry.action,
                        .result = entry.result};
    row.detail = entry.detail;
    return db::GKDB_WriteSystemEventLog(database.Handle(), &row, nullptr, commit);
}

}  // namespace gk::server
