#pragma once

#include <QCoreApplication>

#include "sdk/events.h"

namespace gk::monitor {

class CMainFrame;

/// Turns the server's events into work for the main window. They can come in the middle of a request, so nothing that
/// they lead to asks the server or waits for the operator.
class CVigiloEventSink final : public sdk::CPortivaEvents {
    Q_DECLARE_TR_FUNCTIONS(gk::monitor::CVigiloEventSink)

public:
    explicit CVigiloEventSink(CMainFrame& frame) : m_frame(frame) {}

    void OnReceiveSystemEvent(const sdk::SystemEvent& event) override;
    void OnReceiveLoginEvent(const sdk::LoginEvent& event) override;
    void OnDisconnect() override;

private:
    /// With places for the time and the terminal. Empty for an action that is no alarm.
    static QString WarningFormat(SystemAction action);

    CMainFrame& m_frame;
};

}  // namespace gk::monitor
