#pragma once

#include "protocol/console_records.h"
#include "sdk/engine/connection_point.h"
#include "sdk/events.h"

namespace gk::sdk {

/// The numbers by which late-bound sinks know the events.
enum PortivaEventId : DispId {
    kOnReceiveSystemEvent = 1,
    kOnReceiveLoginEvent = 2,
    kOnServerWorking = 3,
    kOnDisconnect = 4,
    kOnServerSavingTextLog = 5,
};

/// Raises the events of a `CPortiva`.
class CEventSource : public CConnectionPoint<CPortivaEvents> {
public:
    /// An unknown kind raises nothing.
    void OnRealtimeEvent(LiveEventKind kind, const LiveEventRecord& record) const;

    void FireSystemEvent(const SystemEvent& event) const;
    void FireLoginEvent(const LoginEvent& event) const;
    void FireServerWorking(std::int32_t timeout) const;
    void FireDisconnect() const;
    void FireServerSavingTextLog(const ExportProgress& progress) const;
};

}  // namespace gk::sdk
