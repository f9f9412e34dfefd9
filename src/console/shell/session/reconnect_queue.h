#pragma once

#include <functional>
#include <optional>

#include <QTimer>

#include "sdk/subscription.h"

namespace gk::console {

/// A lost link is noticed in the middle of some work, and often by several parties. This turns all their requests into
/// one reconnect, which starts from the event loop when that work has returned.
class CReconnectQueue {
public:
    /// Of several causes the latest in this list counts.
    enum class Cause { ServerClosed, SendFailed, Command };

    explicit CReconnectQueue(std::function<void(Cause)> reconnect);

    /// Ignored while a reconnect is under way.
    void Request(Cause cause);

    /// No reconnect starts while the result lives. For work that lets the event loop run between its calls.
    sdk::CSubscription Hold();

private:
    void RunIfDue();

    std::function<void(Cause)> m_reconnect;
    QTimer m_timer;
    std::optional<Cause> m_pending;
    int m_holds = 0;
    bool m_running = false;
};

}  // namespace gk::console
