#include "monitor/login_event_detail_dlg.h"

#include <QGridLayout>

#include "ui/client/display_texts.h"
#include "ui/client/node_status.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::monitor {

using ui::ToQString;

void CLoginEventDetailDlg::Show(sdk::CPortiva& portiva, CEdition edition, const AccessEvent& event, QWidget* parent) {
    const auto user = portiva.get_UserInfo();
    const auto node = portiva.get_NodeInfo();
    if (user->GetUserInfo(event.userId) != kOk || node->GetNodeInfo(event.node, sdk::NodeInfoType::Basic) != kOk)
        return;
    CLoginEventDetailDlg dialog(Describe(*user, edition), Describe(*node, edition), Describe(event, edition), parent);
    dialog.setWindowModality(Qt::WindowModal);  // The warning window must still answer.
    dialog.exec();
}

CLoginEventDetailDlg::CLoginEventDetailDlg(QGroupBox* user, QGroupBox* node, QGroupBox* outcome, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Login Event detail"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(user, 0, 0);
    layout->addWidget(node, 0, 1);
    layout->addWidget(outcome, 1, 0, 1, 2);
    layout->addWidget(ui::MakeButtonBox(*this, QDialogButtonBox::Ok), 2, 0, 1, 2);
    layout->setRowStretch(0, 1);
}

QGroupBox* CLoginEventDetailDlg::Describe(const sdk::CUserInfo& user, CEdition edition) {
    const auto authType = static_cast<std::int32_t>(user.get_AuthType());
    return ui::MakeValueGroup(tr("User Information"),
                              {
                                  {tr("User ID:"), ui::MaskedUserId(user.get_UserID(), edition)},
                                  {tr("User Name:"), ToQString(user.get_UserName())},
                                  {tr("Group:"), QString::number(user.get_GroupID())},
                                  {tr("Privilege: "), ui::GetPrivilegeText(user.get_Privilege())},
                                  {tr("Dept:"), ToQString(user.get_Department())},
                                  {tr("Timezone Code:"), QString::number(user.get_TimezoneCode())},
                                  {tr("Social ID/Empl No: "), ToQString(user.get_EmployeeNo())},
                                  {tr("Expires: "), ui::FormatDate(user.get_ExpireDate(), edition)},
                                  {tr("Authentication type:"), ui::GetAuthTypeText(authType, ui::Product::Monitor)},
                                  {tr("Description:"), ToQString(user.get_Description())},
                              });
}

QGroupBox* CLoginEventDetailDlg::Describe(const sdk::CNodeInfo& node, CEdition edition) {
    const ui::NodeState state{node.get_NodeStatus(), node.get_NodeStatusExt()};
    const QString firmware = ui::FormatFirmwareVersion(node.get_FirmwareVersion(), node.get_FwMinorVersion());
    return ui::MakeValueGroup(tr("Terminal Information"),
                              {
                                  {tr("Terminal ID: "), QString::number(node.get_NodeID())},
                                  {tr("Terminal Name: "), ToQString(node.get_NodeName())},
                                  {tr("Registred Date: "), ui::FormatDate(node.get_RegistDate(), edition)},
                                  {tr("Status: "), ui::GetNodeStatusText(state, ui::Product::Monitor)},
                                  {tr("IP Address: "), ToQString(node.get_IPAddress())},
                                  {tr("Firmware version:"), firmware},
                                  {tr("Description: "), ToQString(node.get_Description())},
                              });
}

QGroupBox* CLoginEventDetailDlg::Describe(const AccessEvent& event, CEdition edition) {
    return ui::MakeValueGroup(
        tr("Authentication result:"),
        {
            {tr("Authentication time:"), ui::FormatDateTime(event.time, edition)},
            {tr("Result:"), ui::GetAuthResultTextWithCode(event.authResult, ui::Product::Monitor)},
        });
}

}  // namespace gk::monitor
