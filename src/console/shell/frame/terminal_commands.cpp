#include "console/shell/frame/command_handlers.h"
#include "console/shell/frame/screens.h"
#include "console/shell/frame/views.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

NodeId SelectedNode(const Invocation& call) {
    return call.marked.toInt();
}

void Synchronize(const Invocation& call, const QString& question) {
    const NodeId node = SelectedNode(call);
    if (call.context.messages.Ask(question.arg(node))) call.screens.synchronizeNode(call, node);
}

}  // namespace

void OnSyncList(const Invocation& call) {
    call.screens.dialogs.at(Command::SyncList)(call);
    call.context.views.Find(ViewId::Terminals)->ReloadRow(SelectedNode(call));
}

void OnSyncAllData(const Invocation& call) {
    Synchronize(call, QObject::tr("All users in terminal %1 will be erased and sent again from the server.\n\n"
                                  "Do you want to continue?"));
}

void OnNodeSyncAll(const Invocation& call) {
    Synchronize(call, QObject::tr("The settings of terminal %1 do not match the server. Its users will be erased and "
                                  "sent again from the server.\n\nDo you want to continue?"));
}

void OnNodeReconnect(const Invocation& call) {
    const NodeId node = SelectedNode(call);
    const ResultCode code = call.context.session.Portiva().get_NodeInfo()->DisconnectNode(node);
    if (code == kOk) return;
    call.context.errors.ShowNodeError(QObject::tr("Failed to reconnect terminal. (Terminal ID:%1)").arg(node), node,
                                      code);
}

void OnOpenDoor(const Invocation& call) {
    const NodeId node = SelectedNode(call);
    const ResultCode code = call.context.session.Portiva().get_NodeInfo()->ControlGate(node, GateCommand::OpenBriefly);
    if (code != kOk) call.context.errors.ShowNodeError(QObject::tr("Failed to open the door temporarily."), node, code);
}

}  // namespace gk::console
