#include "console/operations/attendance_menu_dlg.h"

#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "protocol/terminal_model.h"

namespace gk::console {

CAttendanceMenuDlg::CAttendanceMenuDlg(const Context& context, QWidget* parent)
    : COperationDlg(
          context,
          {.title = tr("T/A Menu setting"),
           .runner = {.layout = NodeLayout::AttendanceMenu, .progress = true, .selectAllText = tr("Select All")},
           .applyText = tr("Apply"),
           .initialize = false,
           .retryCaption = false},
          parent),
      m_attendance(new CMenuListGroup(AttendanceMenu::Attendance, tr("Attendance Menu List"), context.messages)),
      m_closingTime(new CMenuListGroup(AttendanceMenu::ClosingTime, tr("Closing time Menu List"), context.messages)) {
    auto* menus = new QWidget;
    auto* layout = new QVBoxLayout(menus);
    layout->setContentsMargins({});
    layout->addWidget(m_attendance);
    layout->addWidget(m_closingTime);
    AddFields(menus);

    // A click or double click on a terminal's row shows its menus. While the menus hold edits, one that ticks or
    // clears the box only chooses a target: the edits are what the operator means to write. The box changes between
    // the press and the click.
    const auto load = [this](const QModelIndex& index) {
        if (m_ticked && m_edited) return;
        if (!LoadMenus(Runner().List().Model().At(index.row()).node.id)) reject();
    };
    connect(&Runner().List(), &QAbstractItemView::pressed, this, [this] { m_ticked = false; });
    connect(&Runner(), &CNodeRunner::CheckedChanged, this, [this] { m_ticked = true; });
    connect(&Runner().List(), &QAbstractItemView::clicked, this, load);
    connect(&Runner().List(), &QAbstractItemView::doubleClicked, this, load);
    for (const CMenuListGroup* group : {m_attendance, m_closingTime}) {
        connect(group, &CMenuListGroup::Edited, this, [this] { m_edited = true; });
    }
    SetOperation([this](NodeId node) { return WriteMenus(node); });
}

bool CAttendanceMenuDlg::Fill() {
    if (!COperationDlg::Fill()) return false;
    if (Runner().ViewSelection().size() != 1) return true;
    const NodeId node = Runner().ViewSelection().front();
    const std::shared_ptr<sdk::CNodeInfo> info = m_context.session.Portiva().get_NodeInfo();
    // Only a look at what the terminal holds: a terminal that cannot be read leaves the menus empty.
    if (info->GetNodeInfo(node, sdk::NodeInfoType::Basic) != kOk) return true;
    // The other attendance model is listed too, and its menus are shown when the operator clicks its row.
    if (!CTerminalModel(info->get_HardwareID()).IsFirstAttendanceModel()) return true;
    return LoadMenus(node);
}

bool CAttendanceMenuDlg::LoadMenus(NodeId node) {
    const std::shared_ptr<sdk::CNodeInfo> info = m_context.session.Portiva().get_NodeInfo();
    for (CMenuListGroup* group : {m_attendance, m_closingTime}) {
        std::vector<MenuEntry> entries;
        if (const ResultCode code = ReadMenu(*info, node, group->Menu(), entries)) {
            // Empty lists here would be written to every ticked terminal by the next Apply.
            m_context.errors.ShowNodeError(tr("Failed to retrieve terminal information. (Terminal ID: %1)").arg(node),
                                           node, code);
            return false;
        }
        group->SetEntries(std::move(entries));
    }
    m_edited = false;
    return true;
}

ResultCode CAttendanceMenuDlg::WriteMenus(NodeId node) {
    const std::shared_ptr<sdk::CNodeInfo> info = m_context.session.Portiva().get_NodeInfo();
    ResultCode result = kOk;
    for (const CMenuListGroup* group : {m_attendance, m_closingTime}) {
        const std::vector<GKCustomMenuItem> items = ToMenuItems(group->Entries());
        const ResultCode code = info->SetCustomMenu2(node, static_cast<std::int32_t>(items.size()), items,
                                                     static_cast<std::int32_t>(group->Menu()));
        if (code == GKPVAPI_ERROR_NOPRIVILEGE) return code;
        if (result == kOk) result = code;
    }
    return result;
}

}  // namespace gk::console
