#include "monitor/event_sink.h"

#include "monitor/main_frame.h"
#include "protocol/terminal_model.h"
#include "ui/text.h"

namespace gk::monitor {

void CVigiloEventSink::OnReceiveSystemEvent(const sdk::SystemEvent& event) {
    if (event.category != SystemCategory::Terminal) return;
    if (event.action == SystemAction::TerminalStatusChanged) {
        // Each would be a row of its own, and a server that sent them without end would fill the memory.
        if (event.source < 1 || event.source > kMaxNodeId) return;
        const ui::NodeState state{static_cast<NodeStatus>(event.result), static_cast<std::uint32_t>(event.index)};
        m_frame.UpdateNode({.id = event.source, .state = state});
    } else if (const QString format = WarningFormat(event.action); !format.isEmpty()) {
        m_frame.ShowWarning(format.arg(ui::ToQString(event.time.ToString())).arg(event.source));
    }
}

void CVigiloEventSink::OnReceiveLoginEvent(const sdk::LoginEvent& event) {
    m_frame.AddAccess({.time = event.time,
                       .userId = FixedText<16>(event.userId),
                       .userName = ui::ToQString(event.userName),
                       .node = event.nodeId,
                       .authType = event.authType,
                       .authResult = event.authResult});
}

void CVigiloEventSink::OnDisconnect() {
    m_frame.ShowDisconnected();
}

QString CVigiloEventSink::WarningFormat(SystemAction action) {
    switch (action) {
        case SystemAction::TamperSwitch: return tr("[%1] Occurred  Tamper switch Event in Node %2.");
        case SystemAction::DoorWarning: return tr("[%1] Occurred  Door warning Event in Node %2.");
        case SystemAction::DoorEmergency: return tr("[%1] Occurred  Door Emergency Event in Node %2.");
        default: return {};
    }
}

}  // namespace gk::monitor
