#include "console/shell/frame/command_handlers.h"
#include "console/shell/frame/command_set.h"
#include "console/shell/frame/view_table.h"
#include "console/shell/frame/views.h"
#include "console/shell/lists/server_reads.h"
#include "console/shell/session/rights.h"
#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

ViewOperations OperationsOf(const Invocation& call) {
    return call.context.views.Current()->Operations();
}

bool CheckViewPrivilege(const Context& context, Right right) {
    const std::optional<Area> area = SpecOf(context.views.CurrentId()).area;
    return !area || CheckPrivilege(context, *area, right);
}

/// The row may be older than the server's knowledge, so the status is read again.
bool NodeHasProperties(const Invocation& call, NodeId node) {
    const std::optional<NodeRow> terminal = ReadNode(call.context, node);
    if (!terminal) return false;
    if (terminal->state.status == NodeStatus::NotRegistered) {
        call.context.commands.Trigger(Command::Enroll);
        return false;
    }
    if (!CheckInScope(call.context, node)) return false;
    if (terminal->state.status != NodeStatus::FirmwareDiffers) return true;
    call.context.messages.Warn(QObject::tr("You have to download  new firmware."));
    return false;
}

}  // namespace

void OnSearch(const Invocation& call) {
    OperationsOf(call).search();
}

void OnEnroll(const Invocation& call) {
    if (CheckViewPrivilege(call.context, Right::Register)) OperationsOf(call).enroll();
}

void OnDelete(const Invocation& call) {
    const Context& context = call.context;
    const ViewOperations operations = OperationsOf(call);
    if (!context.messages.Ask(QObject::tr("Do you want to delete the selected item?"))) return;
    if (!CheckViewPrivilege(context, Right::Delete)) return;

    const bool stopsDoors =
        context.views.CurrentId() == ViewId::Users && context.edition.LocksDoorsWhileDeletingUsers();
    const QString warning = QObject::tr(
        "To delete the user, all the running 1:N Authentication will be terminated. \n\n"
        "You can't perform the 1:N Authentication while the user is deleted.\n\n"
        "Are you sure you want to delete the user?");
    if (!stopsDoors || context.messages.Ask(warning)) operations.remove(call.ids);
}

void OnProperties(const Invocation& call) {
    const QVariant& id = call.marked;
    const ViewId view = call.context.views.CurrentId();
    const ViewOperations operations = OperationsOf(call);
    if (view == ViewId::Terminals && !NodeHasProperties(call, id.toInt())) return;
    if (view == ViewId::Privileges && !HasScope(id.toInt())) {
        return call.context.messages.Warn(QObject::tr("This ID is not Power User ID.\nSelect power user ID."));
    }
    if (operations.properties) operations.properties(id);
}

void OnRefresh(const Invocation& call) {
    call.context.views.Current()->Refresh();
}

void OnResetApbStatus(const Invocation& call) {
    const auto user = call.context.session.Portiva().get_UserInfo();
    ui::CTableModel<UserRow>& rows = *call.context.views.Users();
    for (const QVariant& id : call.ids) {
        if (user->UpdateAPBStatus(id.toString().toStdString(), 0) != kOk) {
            return call.context.messages.Warn(QObject::tr("Failed to change user's Anti Pass Back status"));
        }
        const int place = rows.FindRow(id);
        UserRow row = rows.At(place);
        row.apbStatus = 0;
        row.apbWasReset = true;
        rows.Replace(place, std::move(row));
    }
}

}  // namespace gk::console
