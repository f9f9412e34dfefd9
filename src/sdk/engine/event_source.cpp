#include "sdk/engine/event_source.h"

namespace gk::sdk {

void CEventSource::OnRealtimeEvent(LiveEventKind kind, const LiveEventRecord& record) const {
    if (kind == LiveEventKind::System) {
        FireSystemEvent({.index = record.logindex,
                         .time = record.logtime,
                         .userId = record.userid.String(),
                         .source = record.nodeid,
                         .category = static_cast<SystemCategory>(record.categoryOrAuthType),
                         .action = static_cast<SystemAction>(record.actionOrAuthResult),
                         .result = static_cast<ResultCode>(record.resultOrFunctionKey)});
    } else if (kind == LiveEventKind::Login) {
        FireLoginEvent({.index = record.logindex,
                        .time = record.logtime,
                        .nodeId = record.nodeid,
                        .userId = record.userid.String(),
                        .userName = record.username.String(),
                        .authType = record.categoryOrAuthType,
                        .authResult = record.actionOrAuthResult});
    }
}

void CEventSource::FireSystemEvent(const SystemEvent& event) const {
    Fire(kOnReceiveSystemEvent,
         {event.index, event.time.Days(), event.userId, event.source, static_cast<std::int32_t>(event.category),
          static_cast<std::int32_t>(event.action), static_cast<std::int32_t>(event.result)},
         [&](CPortivaEvents& sink) { sink.OnReceiveSystemEvent(event); });
}

void CEventSource::FireLoginEvent(const LoginEvent& event) const {
    Fire(kOnReceiveLoginEvent,
         {event.index, event.time.Days(), event.nodeId, event.userId, event.userName, event.authType, event.authResult},
         [&](CPortivaEvents& sink) { sink.OnReceiveLoginEvent(event); });
}

void CEventSource::FireServerWorking(std::int32_t timeout) const {
    Fire(kOnServerWorking, {Variant(timeout)}, [&](CPortivaEvents& sink) { sink.OnServerWorking(timeout); });
}

void CEventSource::FireDisconnect() const {
    Fire(kOnDisconnect, {}, [](CPortivaEvents& sink) { sink.OnDisconnect(); });
}

void CEventSource::FireServerSavingTextLog(const ExportProgress& progress) const {
    Fire(kOnServerSavingTextLog, {progress.timeout, progress.current, progress.total, progress.start ? 1 : 0},
         [&](CPortivaEvents& sink) { sink.OnServerSavingTextLog(progress); });
}

}  // namespace gk::sdk
