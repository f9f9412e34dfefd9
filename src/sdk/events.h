#pragma once

#include <cstdint>
#include <string>

#include "platform/export.h"
#include "platform/ole_date.h"
#include "protocol/result_codes.h"
#include "protocol/system_events.h"
#include "protocol/terminal_model.h"

namespace gk::sdk {

/// Something that an operator, a terminal or the server did. In `SystemAction::TerminalStatusChanged`, `source` is the
/// terminal, `result` its `NodeStatus` and `index` its word of flags.
struct SystemEvent {
    std::int32_t index = 0;
    OleDate time;
    std::string userId;
    std::int32_t source = 0;
    SystemCategory category = SystemCategory::All;
    SystemAction action = SystemAction::None;
    ResultCode result = kOk;
};

/// A decision at a door.
struct LoginEvent {
    std::int32_t index = 0;
    OleDate time;
    NodeId nodeId = 0;
    std::string userId;
    std::string userName;
    std::int32_t authType = 0;  ///< The kind of check that was made.
    std::int32_t authResult = 0;
};

/// How far the server is with `SaveTextLog`.
struct ExportProgress {
    std::int32_t timeout = 0;  ///< Seconds until the next notice at most.
    std::int32_t current = 0;
    std::int32_t total = 0;
    bool start = false;  ///< The first notice of the export.
};

/// What a top object tells its client. Override what you need.
///
/// Events come on the object's own thread: from the host's loop between calls, and from inside a call while it waits
/// for the server. A request that is started inside such a wait fails with `GKPVAPI_ERROR_SENDMSGFAIL`, so a sink that
/// wants to ask the server something posts that work to its loop. A sink may disconnect, end its subscription, or
/// release any object but the one whose member is running.
class GK_EXPORT CPortivaEvents {
public:
    virtual ~CPortivaEvents() = default;

    /// After `StartRealtimeEvent`, and for status changes also after `StartGetNodeStatusEx`.
    virtual void OnReceiveSystemEvent(const SystemEvent&) {}

    /// After `StartRealtimeEvent`.
    virtual void OnReceiveLoginEvent(const LoginEvent&) {}

    /// The running call takes longer, and its wait has been extended: by that many seconds, by the same limit again for
    /// 0, or by ten time-outs for -1.
    virtual void OnServerWorking(std::int32_t /*timeout*/) {}

    /// The server stopped, dropped this client or was lost. It comes once and always from the host's loop, never from
    /// inside a call, and not when the client has disconnected or connected anew meanwhile.
    virtual void OnDisconnect() {}

    virtual void OnServerSavingTextLog(const ExportProgress&) {}
};

}  // namespace gk::sdk
