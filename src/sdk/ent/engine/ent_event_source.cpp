#include "sdk/ent/engine/ent_event_source.h"

#include "protocol/login_log_lists.h"
#include "protocol/system_log_records.h"
#include "sdk/engine/event_source.h"

namespace gk::sdk {

void CEntEventSource::OnLiveEvent(msg::CNetReader push) const {
    const auto kind = static_cast<LiveEventKind>(push.ReadNumber());
    if (kind == LiveEventKind::System) {
        const auto row = push.ReadPadded<GKDB_SYSLOGLISTROWENT>();
        FireSystemEvent(row.source2, {.index = row.logindex,
                                      .time = row.logtime,
                                      .userId = row.userid.String(),
                                      .source = row.source,
                                      .category = row.category,
                                      .action = row.logaction,
                                      .result = row.result});
    } else if (kind == LiveEventKind::Login) {
        const auto row = push.ReadPadded<GKDB_LOGINLOGLISTROWENT>();
        FireLoginEvent(row.serverid, {.index = row.logindex,
                                      .time = row.logtime,
                                      .nodeId = row.nodeid,
                                      .userId = row.userid.String(),
                                      .userName = row.username.String(),
                                      .authType = row.authtype,
                                      .authResult = row.authresult});
    }
}

void CEntEventSource::FireSystemEvent(ServerId server, const SystemEvent& event) const {
    Fire(kOnReceiveSystemEvent,
         {event.index, event.time.Days(), event.userId, event.source, server, static_cast<std::int32_t>(event.category),
          static_cast<std::int32_t>(event.action), static_cast<std::int32_t>(event.result)},
         [&](CPortivaENTEvents& sink) { sink.OnReceiveSystemEvent(server, event); });
}

void CEntEventSource::FireLoginEvent(ServerId server, const LoginEvent& event) const {
    Fire(kOnReceiveLoginEvent,
         {event.index, event.time.Days(), server, event.nodeId, event.userId, event.userName, event.authType,
          event.authResult},
         [&](CPortivaENTEvents& sink) { sink.OnReceiveLoginEvent(server, event); });
}

void CEntEventSource::FireServerWorking(ServerId server, std::int32_t timeout) const {
    Fire(kOnServerWorking, {Variant(server), Variant(timeout)},
         [&](CPortivaENTEvents& sink) { sink.OnServerWorking(server, timeout); });
}

void CEntEventSource::FireDisconnect(ServerId server) const {
    Fire(kOnDisconnect, {Variant(server)}, [&](CPortivaENTEvents& sink) { sink.OnDisconnect(server); });
}

}  // namespace gk::sdk
