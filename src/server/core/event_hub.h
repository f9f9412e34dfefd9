#pragma once

#include <cstdint>
#include <string_view>

#include "db/database.h"
#include "platform/clock.h"
#include "platform/mutex.h"
#include "protocol/console_records.h"
#include "protocol/result_codes.h"
#include "protocol/system_events.h"
#include "protocol/terminal_model.h"
#include "protocol/terminal_records.h"
#include "server/core/options.h"

namespace gk::server {

class CDatabase;

/// Takes live events to the monitors.
class CEventSink {
public:
    virtual ~CEventSink() = default;

    /// Runs on the threads of terminals, timers and consoles at once, and must not wait for any monitor.
    virtual void PushEvent(LiveEventKind kind, const LiveEventRecord& event) = 0;
};

/// The result of a system log entry for a file that the server could not write.
inline constexpr ResultCode kFileUnwritable = 23;

struct SystemLogEntry {
    LogKind kind{};
    SystemCategory category{};
    SystemAction action{};
    ResultCode result = kOk;
    std::int32_t source = 0;  ///< The terminal that it happened to; 0 for what an operator did.
    std::string_view operatorId;
    std::string_view detail;
};

/// Where the server says what has happened: in the system event log, and live to the monitors.
class CEventHub {
public:
    CEventHub(const CClock& clock, const COptions& options) : m_clock(clock), m_options(options) {}

    /// Sets the sink; null for none. No call to the former sink is running when this returns.
    void Attach(CEventSink* sink);

    void Publish(LiveEventKind kind, const LiveEventRecord& event) const;

    /// Tells the monitors a terminal's status. Only a log-in names the firmware version.
    void SendNodeStatusEvent(NodeId node, NodeStatus status, std::uint32_t flags, std::int32_t firmware = 0) const;

    /// Commits the entry, unless the options filter its kind out. The log is a record and never decides an outcome, so
    /// callers that commit it on its own leave a failure unreported. With `db::kLeaveOpen` it joins the transaction of
    /// the calling thread, which a failure spoils.
    ResultCode WriteSystemLog(CDatabase& database, const SystemLogEntry& entry,
                              std::int32_t commit = db::kCommit) const;

private:
    const CClock& m_clock;
    const COptions& m_options;
    mutable CSharedMutex m_mutex;
    CEventSink* m_sink GK_GUARDED_BY(m_mutex) = nullptr;
};

}  // namespace gk::server
