#include "server/logs/log_intake.h"

#include <string>

#include "protocol/node_flags.h"
#include "server/access/anti_passback.h"
#include "server/core/options.h"
#include "server/core/service_host.h"
#include "server/terminals/terminal_registry.h"
#include "server/users/user_cache.h"

namespace gk::server {
namespace {

constexpr int kRefusingLoadPercent = 90;
constexpr std::chrono::seconds kLateAfter{3};

/// Added to the result of an access at the reader on the door's other side.
constexpr std::int32_t kExitResultOffset = 256;

/// Stands in the log for every item of the custom menu.
constexpr std::int32_t kMenuFunctionNumber = 2;

ResultCode AllowingDuplicate(ResultCode result) {
    return result == GKDBSVR_ERR_DATA_DUPLICATED ? kOk : result;
}

ResultCode FirstFailure(ResultCode first, ResultCode second) {
    return first != kOk ? first : second;
}

std::int32_t AuthResultOf(const GKTerminalEvent& event) {
    return event.result + (event.type == TerminalEventType::ExitAccess ? kExitResultOffset : 0);
}

GKDB_SYSLOGINFO SystemRowOf(const Upload& upload) {
    return {.logindex = static_cast<std::int32_t>(upload.event.index),
            .logtime = upload.time,
            .userid = upload.event.userId,
            .source = upload.node,
            .category = SystemCategory::Terminal,
            .logaction = static_cast<SystemAction>(upload.event.code),
            .result = upload.event.result};
}

GKDB_LOGINLOGINFO AccessRowOf(const Upload& upload, OleDate now) {
    const GKTerminalEvent& event = upload.event;
    GKDB_LOGINLOGINFO row{.nodeindex = static_cast<std::int32_t>(event.index),
                          .logtime = upload.time,
                          .userid = event.userId,
                          .nodeid = upload.node,
                          .authtype = event.code,
                          .authresult = AuthResultOf(event),
                          .functionno = event.functionKey,
                          .slogtime = now};
    if (event.type == TerminalEventType::MenuAccess) {
        row.functionno = kMenuFunctionNumber;
        row.reserved = std::to_string(event.functionKey);
    }
    return row;
}

LiveEventRecord LiveEventOf(const Upload& upload) {
    return {.logindex = static_cast<std::int32_t>(upload.event.index),
            .logtime = upload.time,
            .userid = upload.event.userId,
            .nodeid = upload.node};
}

}  // namespace

ResultCode CLogIntake::OnTerminalLog(NodeId node, const GKTerminalEvent& event) {
    if (m_services.settings.edition.RefusesEventsUnderLoad() && m_load.Percent() >= kRefusingLoadPercent) {
        return GKCOMSVR_ERR_CALLBACK_FAIL;
    }

    // An event with an impossible date gets the server's: refused, it would block the terminal's queue for ever.
    Upload upload{.node = node, .event = event, .time = event.time.ToDate().value_or(m_services.clock.LocalNow())};
    m_echo.Tell(node, event, upload.time);
    upload.event.userId = event.userId.View();  // Now terminated.

    ResultCode result = kOk;
    switch (event.type) {
        case TerminalEventType::Alarm: result = TakeAlarm(upload); break;
        case TerminalEventType::Door: result = TakeDoor(upload); break;
        case TerminalEventType::Access:
        case TerminalEventType::ExitAccess:
        case TerminalEventType::MenuAccess: result = TakeAccess(upload); break;
        default: break;
    }
    m_services.host.AbortIfDatabaseLost(result);
    return result;
}

ResultCode CLogIntake::TakeAlarm(const Upload& upload) {
    const bool raised = upload.event.code == GKTerminalEvent::kAlarmRaised;
    if (raised || upload.event.code == GKTerminalEvent::kAlarmCleared) {
        m_services.terminals.Update(upload.node, [raised](NodeState& state) { state.SetFlag(kNodeFlagAlarm, raised); });
    }

    // An alarm reaches the monitors first, and whether or not it can be stored.
    LiveEventRecord live = LiveEventOf(upload);
    live.categoryOrAuthType = static_cast<std::int32_t>(SystemCategory::Terminal);
    live.actionOrAuthResult = upload.event.code;
    live.resultOrFunctionKey = upload.event.result;
    m_services.events.Publish(LiveEventKind::System, live);
    return WriteSystemRow(SystemRowOf(upload));
}

ResultCode CLogIntake::TakeDoor(const Upload& upload) {
    const bool opened = upload.event.code == GKTerminalEvent::kDoorOpened;
    if (!opened && upload.event.code != GKTerminalEvent::kDoorClosed) return WriteSystemRow(SystemRowOf(upload));

    const NodeState terminal = m_services.terminals.Update(upload.node, [opened](NodeState& state) {
        state.SetFlag(kNodeFlagDoorOpen, opened);
        return state;
    });
    m_services.events.SendNodeStatusEvent(upload.node, terminal.status, terminal.flags);
    return kOk;
}

ResultCode CLogIntake::TakeAccess(const Upload& upload) {
    const OleDate now = m_services.clock.LocalNow();
    const GKDB_LOGINLOGINFO row = AccessRowOf(upload, now);
    const ResultCode written = m_writer.Write(row);

    ResultCode result = AllowingDuplicate(written);
    const bool inDatabase = result == kOk;
    if (written != GKDBSVR_ERR_DATA_DUPLICATED) result = FirstFailure(result, Announce(upload, inDatabase));

    // Also for a repeat, which a failed copy may have caused.
    if (inDatabase) result = FirstFailure(result, WriteCopies(row));
    if (now - upload.time > kLateAfter)
        CAntiPassback::CorrectZone(m_services, m_databases.main, upload.node, upload.event);
    return result;
}

/// Tells the monitors and the text files of an access that is new. The text log gets it even when the database has not.
ResultCode CLogIntake::Announce(const Upload& upload, bool inDatabase) {
    const auto user = m_services.users.Find(upload.event.userId);
    const std::string_view userName = user ? user->record.username.View() : "";
    const AccessLine line{.time = upload.time,
                          .userId = upload.event.userId,
                          .node = upload.node,
                          .authType = upload.event.code,
                          .authResult = AuthResultOf(upload.event),
                          .functionKey = upload.event.functionKey};
    if (inDatabase) {
        LiveEventRecord live = LiveEventOf(upload);
        live.username = userName;
        live.categoryOrAuthType = line.authType;
        live.actionOrAuthResult = line.authResult;
        live.resultOrFunctionKey = line.functionKey;
        m_services.events.Publish(LiveEventKind::Login, live);
        m_files.WriteOemAccessLine(line);
    }
    if (m_files.WriteTextLog(m_services.options.Get(), line, userName, inDatabase)) return kOk;

    GKDB_SYSLOGINFO failure = SystemRowOf(upload);
    failure.category = SystemCategory::System;
    failure.logaction = SystemAction::TextLogFailed;
    failure.result = kFileUnwritable;
    failure.detail = StandardText(line);
    return WriteSystemRow(failure);
}

ResultCode CLogIntake::WriteCopies(const GKDB_LOGINLOGINFO& row) {
    ResultCode result = kOk;
    if (m_services.options.Get().use_autologtext == LogTextMode::LogDatabase) {
        result =
            AllowingDuplicate(db::GKDB_WriteLoginEventLog(m_databases.accessLog.Handle(), &row, nullptr, db::kCommit));
    }
    if (m_services.settings.edition.WritesAttendanceDatabase()) {
        const ResultCode copy =
            db::GKDB_WriteLoginEventLogD(m_databases.attendance.Handle(), &row, nullptr, db::kCommit);
        result = FirstFailure(result, AllowingDuplicate(copy));
    }
    return result;
}

ResultCode CLogIntake::WriteSystemRow(const GKDB_SYSLOGINFO& row) {
    return AllowingDuplicate(db::GKDB_WriteSystemEventLog(m_databases.main.Handle(), &row, nullptr, db::kCommit));
}

}  // namespace gk::server
