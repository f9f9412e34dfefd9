#include "console/shell/session/reconnect_queue.h"

#include <algorithm>
#include <utility>

#include <QScopedValueRollback>

namespace gk::console {

CReconnectQueue::CReconnectQueue(std::function<void(Cause)> reconnect) : m_reconnect(std::move(reconnect)) {
    m_timer.setSingleShot(true);
    m_timer.callOnTimeout([this] { RunIfDue(); });
}

void CReconnectQueue::Request(Cause cause) {
    if (m_running) return;
    m_pending = std::max(cause, m_pending.value_or(cause));
    m_timer.start();
}

sdk::CSubscription CReconnectQueue::Hold() {
    ++m_holds;
    return sdk::CSubscription([this] {
        if (--m_holds == 0 && m_pending) m_timer.start();
    });
}

void CReconnectQueue::RunIfDue() {
    if (m_holds > 0 || !m_pending) return;
    const Cause cause = *m_pending;
    m_pending.reset();
    const QScopedValueRollback running(m_running, true);
    m_reconnect(cause);
}

}  // namespace gk::console
