#include "console/shell/lists/server_reads.h"

#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "ui/text.h"

namespace gk::console {

ResultCode GetNodeStatus(const Context& context, NodeId node, NodeRow& row) {
    const auto info = context.session.Portiva().get_NodeInfo();
    if (const ResultCode code = info->GetNodeInfo(node, sdk::NodeInfoType::Basic); code != kOk) return code;
    row.id = node;
    row.name = ui::ToQString(info->get_NodeName());
    row.state = {info->get_NodeStatus(), info->get_NodeStatusExt()};
    row.hardwareId = info->get_HardwareID();
    row.address = ui::ToQString(info->get_IPAddress());
    row.description = ui::ToQString(info->get_Description());
    row.firmwareVersion = info->get_FirmwareVersion();
    row.firmwareMinorVersion = info->get_FwMinorVersion();
    return kOk;
}

std::optional<NodeRow> ReadNode(const Context& context, NodeId node) {
    NodeRow row;
    const ResultCode code = GetNodeStatus(context, node, row);
    if (code == kOk) return row;
    context.errors.ShowNodeError(QObject::tr("Failed to retrieve terminal information. (Terminal ID: %1)").arg(node),
                                 node, code);
    return std::nullopt;
}

bool CheckInScope(const Context& context, NodeId node) {
    if (context.session.IsSuperManager()) return true;
    const auto rows = LoadNodeList(context, NodeLayout::Listed,
                                   {.query = {.search = NodeSearch::ByIdInScope, .keyword = QString::number(node)}});
    if (rows && rows->empty()) {
        context.messages.Warn(
            QObject::tr("It is not allowed to use this terminal.\nIf you want to use this terminal, please contact "
                        "administrator."));
    }
    return rows && !rows->empty();
}

ResultCode GetUserAuthType(const Context& context, const QString& userId, AuthType& type) {
    const auto user = context.session.Portiva().get_UserInfo();
    const ResultCode code = user->GetUserInfo(userId.toStdString());
    if (code == kOk) type = user->get_AuthType();
    return code;
}

std::optional<int> CountUsers(const Context& context) {
    const auto users = context.session.Portiva().get_UserInfo();
    const int count = users->get_UserCount();
    if (users->get_ErrorCode() == kOk) return count;
    ReportFailedRead(context, users->get_ErrorCode());
    return std::nullopt;
}

void ReportFailedRead(const Context& context, ResultCode code) {
    context.errors.ShowError(QObject::tr("Failed to retrieve some information from server. Operation cancelled."),
                             code);
}

}  // namespace gk::console
