#pragma once

#include <optional>

#include <QObject>

#include "platform/clock.h"
#include "platform/instance_lock.h"
#include "platform/mailbox.h"
#include "protocol/local_messages.h"

namespace gk::ui {

/// Keeps a program with a window the only one of its kind in the home.
class CSingleInstance final : public QObject {
    Q_OBJECT

public:
    /// When the program runs already, asks that one to show itself, and waits up to `waitForPlace` for it to give way
    /// instead. Throws `std::system_error`.
    CSingleInstance(const CHome& home, const ProgramNames& names, Duration waitForPlace = {});

    bool IsAlreadyRunning() const { return !m_lock; }

    /// Leaves the place to a program that was started again, as one does that can no longer serve. Asked from
    /// `ShowRequested`, the newcomer is still waiting for it.
    void GiveWay();

signals:
    /// The program was started again. Arrives through the event loop.
    void ShowRequested();

private:
    std::optional<CInstanceLock> m_lock;
    std::optional<CMailbox> m_mailbox;
};

}  // namespace gk::ui
