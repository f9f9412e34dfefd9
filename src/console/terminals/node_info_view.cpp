#include "console/terminals/node_info_view.h"

#include <algorithm>

#include <QScopedValueRollback>

#include "console/exports/list_export.h"
#include "console/shell/lists/server_reads.h"
#include "console/shell/session/server_session.h"
#include "console/terminals/node_info_sheet.h"
#include "console/terminals/node_wizard.h"
#include "protocol/node_flags.h"

namespace gk::console {
namespace {

/// The rows stay: the server tells by a live event what becomes of each.
BatchJob DeleteNodes(const Context& context, const QVariantList& ids) {
    BatchPhase phase{.call = [nodes = context.session.Portiva().get_NodeInfo()](
                                 const BatchItem& item,
                                 bool force) { return ReplyOf(*nodes, nodes->DeleteNodeInfo(item.node, force)); },
                     .status = QObject::tr("Removing the terminal information selected... (Terminal ID: %d)"),
                     .failure = QObject::tr("Failed to delete terminal information. (Terminal ID: %d)"),
                     .admit = [&context](const BatchItem& item) { return CheckInScope(context, item.node); }};
    phase.policy.fatal = GKDBSVR_ERR_TERMINAL_APBZONE;
    phase.policy.dependents = {
        .code = GKDBSVR_ERR_TERMINALUSER_EXIST,
        .text = QObject::tr("The selected terminal includes some user information.\nIf you continue, all user "
                            "information in the terminal will be lost. (Terminal ID: %d)\n\nDo you want to continue?")};
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        if (IsValidNodeId(id->toInt())) phase.items.push_back({.node = id->toInt()});
    }
    return {.phases = {std::move(phase)}, .result = QObject::tr("The result of deleting terminals.")};
}

}  // namespace

CNodeInfoView::CNodeInfoView(const Context& context)
    : CListView(context, ViewId::Terminals, NodeColumns(NodeLayout::Overview)) {}

ViewOperations CNodeInfoView::Operations() {
    return {.enroll = [this] { Enroll(); },
            .remove = [this](const QVariantList& ids) { Delete(ids); },
            .properties = [this](const QVariant& id) { ShowProperties(id.toInt()); },
            .exportList =
                [this](const ExportRequest& request) {
                    ExportList(m_context, ListExport::Terminals, {Model()}, request.path, window());
                }};
}

void CNodeInfoView::Load() {
    FillNodeList(m_context, Model(), NodeLayout::Overview);
    List().SortColumn(0);
}

std::vector<MenuItem> CNodeInfoView::SelectionMenu() {
    using enum Command;
    const std::optional<NodeRow> terminal = UpdateNodeRow(MarkedId().toInt());
    if (!terminal) return {};
    if (IsConnected(terminal->state)) return ConnectedMenu(*terminal);

    const MenuItem refresh{Command::Refresh, tr("R&efresh")};
    switch (terminal->state.status) {
        case NodeStatus::NotRegistered: return {Command::Enroll, refresh, Separator, NodeReconnect};
        case NodeStatus::UserIdLengthDiffers:
        case NodeStatus::FingerCountDiffers:
        case NodeStatus::HardwareAddressDiffers:
            return {Properties, refresh, Separator, NodeSyncAll, NodeReconnect, Separator, Command::Delete};
        case NodeStatus::FirmwareDiffers:
            return {refresh, Separator, NodeFirmware, Separator, NodeReconnect, Separator, Command::Delete};
        default:
            if (terminal->state.status >= NodeStatus::NumberInUse) return {};
            return {Properties, refresh, Separator, NodeReconnect, Separator, Command::Delete};
    }
}

bool CNodeInfoView::TakesDeleteKey() const {
    return std::ranges::none_of(
        Selected(), [](const NodeRow& terminal) { return terminal.state.status == NodeStatus::FirmwareDiffers; });
}

std::optional<NodeRow> CNodeInfoView::UpdateNodeRow(NodeId node) {
    if (Model().FindRow(node) < 0) return std::nullopt;

    // Rows go on falling due while the operator reads about the first failure. One box is enough.
    std::optional<NodeRow> terminal;
    if (!m_errorBoxOpen) {
        const QScopedValueRollback mayOpen(m_errorBoxOpen, true);
        terminal = ReadNode(m_context, node);
    } else if (NodeRow row; GetNodeStatus(m_context, node, row) == kOk) {
        terminal = row;
    }
    // A live event may have removed the row during the call.
    if (terminal && Model().FindRow(node) >= 0) PutRow(*terminal);
    return terminal;
}

void CNodeInfoView::PutRow(NodeRow row) {
    if (const int place = Model().FindRow(row.id); place >= 0) {
        row.entryZone = Model().At(place).entryZone;
        row.exitZone = Model().At(place).exitZone;
    }
    Model().Put(std::move(row));
}

std::vector<MenuItem> CNodeInfoView::ConnectedMenu(const NodeRow& terminal) const {
    using enum Command;
    const CEdition edition = m_context.edition;
    std::vector<MenuItem> items{Properties,  {Command::Refresh, tr("R&efresh")}, Separator, NodeTime, NodeLogo,
                                NodeFirmware};
    if (CTerminalModel(terminal.hardwareId).IsFirstAttendanceModel()) items.emplace_back(TAMenu);
    items.emplace_back(Separator);
    if ((terminal.state.flags & kNodeFlagsOutOfStep) != 0) items.emplace_back(SyncList);
    items.insert(items.end(), {SyncAllData, NodeReconnect});
    if (edition.EnrollsUsersAtTerminals()) items.emplace_back(RegisterUser);
    items.insert(items.end(), {Separator, Command::Delete});
    if (edition.HasTimezonePerTerminal() && m_context.session.IsSuperManager() && SelectedIds().size() == 1) {
        items.emplace_back(NodeUserTimezone);
    }
    return items;
}

void CNodeInfoView::Enroll() {
    const QVariantList selected = SelectedIds();
    NodeRow terminal;
    const bool waiting = selected.size() == 1 && GetNodeStatus(m_context, selected.front().toInt(), terminal) == kOk &&
                         terminal.state.status == NodeStatus::NotRegistered;

    CNodeWizard wizard(m_context, waiting ? std::optional(terminal.id) : std::nullopt, window());
    connect(&wizard, &CNodeWizard::NodeRegistered, this, [this](NodeId node) {
        if (NodeRow row; GetNodeStatus(m_context, node, row) == kOk) PutRow(row);
        List().SelectId(node);
    });
    wizard.exec();
}

void CNodeInfoView::ShowProperties(NodeId node) {
    auto settings = std::make_unique<CNodeSettingsCopy>(m_context, node);
    if (!settings->LoadBasic()) return;

    const bool connected = IsConnected(settings->State());
    CNodeInfoSheet sheet(m_context, std::move(settings), connected, window());
    connect(&sheet, &CNodeInfoSheet::NodeSaved, this, [this](NodeId saved) { UpdateNodeRow(saved); });
    sheet.exec();
}

void CNodeInfoView::Delete(const QVariantList& ids) {
    RunDeletion(DeleteNodes(m_context, ids));
}

}  // namespace gk::console
