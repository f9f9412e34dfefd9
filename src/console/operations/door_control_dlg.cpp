#include "console/operations/door_control_dlg.h"

#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

QString DoorFailText(ResultCode code) {
    return code == GKSERVER_ERROR_NODETIMEZONE ? QObject::tr("Fail(Timezone)") : CNodeRunner::FailText(code);
}

}  // namespace

CDoorControlDlg::CDoorControlDlg(const Context& context, QWidget* parent)
    : COperationDlg(context,
                    {.title = tr("Door Control"),
                     .runner = {.layout = NodeLayout::DoorControl,
                                .failureText = DoorFailText,
                                .selectAllText = tr("Select All")},
                     .apply = false,
                     .initialize = false},
                    parent) {
    connect(AddButton(tr("O&pen Door")), &QPushButton::clicked, this, [this] {
        Control(GateCommand::Open,
                tr("You will open your selecting Terminals by force. Do you Open Terminals Really?"));
    });
    connect(AddButton(tr("&Close Door")), &QPushButton::clicked, this, [this] {
        Control(GateCommand::Close,
                tr("You will close your selecting Terminals by force. Do you close Terminals Really?"));
    });
}

void CDoorControlDlg::Control(GateCommand command, const QString& question) {
    if (!m_context.messages.Ask(question)) return;
    // Every result is about to be out of date, also that of a row that is no longer ticked.
    std::vector<NodeId> listed;
    for (const RunnerRow& row : Runner().List().Model().Rows()) {
        listed.push_back(row.node.id);
    }
    for (const NodeId node : listed) {
        Runner().EditRow(node, [](RunnerRow& row) { row.result.clear(); });
    }
    SetOperation([this, command](NodeId node) {
        return m_context.session.Portiva().get_NodeInfo()->ControlGate(node, command);
    });
    Apply();
}

}  // namespace gk::console
