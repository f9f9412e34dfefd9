#include "monitor/node_detail_dlg.h"

#include <QBoxLayout>
#include <QCheckBox>

#include "protocol/node_flags.h"
#include "ui/application.h"
#include "ui/client/display_texts.h"
#include "ui/client/node_status.h"
#include "ui/forms.h"
#include "ui/text.h"

namespace gk::monitor {
namespace {

using ui::ToQString;

/// Shows a state, and cannot be changed. A disabled box would be hard to read.
QCheckBox* MakeIndicator(const QString& text, bool on) {
    auto* box = new QCheckBox(text);
    box->setChecked(on);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

/// Only the terminal itself knows it, so it is empty for one that does not answer.
QString ReadTimezoneCode(sdk::CPortiva& portiva, NodeId node) {
    const ui::CWaitCursor waiting;
    const auto options = portiva.get_NodeInfo();
    if (options->GetNodeInfo(node, sdk::NodeInfoType::Options) != kOk) return {};
    return QString::number(options->get_TimezoneCode());
}

}  // namespace

void CNodeDetailDlg::Show(sdk::CPortiva& portiva, NodeId node, QWidget* parent) {
    const auto record = portiva.get_NodeInfo();
    if (record->GetNodeInfo(node, sdk::NodeInfoType::Basic) != kOk) return;
    CNodeDetailDlg dialog(*record, ReadTimezoneCode(portiva, node), parent);
    dialog.setWindowModality(Qt::WindowModal);  // The warning window must still answer.
    dialog.exec();
}

CNodeDetailDlg::CNodeDetailDlg(const sdk::CNodeInfo& node, const QString& timezoneCode, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Terminal Infomation"));
    const ui::NodeState state{node.get_NodeStatus(), node.get_NodeStatusExt()};

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        ui::MakeValueGroup(tr("Terminal Information"),
                           {
                               {tr("Terminal ID: "), QString::number(node.get_NodeID())},
                               {tr("Terminal Name: "), ToQString(node.get_NodeName())},
                               {tr("Registered Date: "), ui::ToQDate(node.get_RegistDate()).toString(Qt::ISODate)},
                               {tr("Terminal Status: "), ui::GetNodeStatusText(state, ui::Product::Monitor)},
                               {tr("IP Address: "), ToQString(node.get_IPAddress())},
                               {tr("Firmware version: "),
                                ui::FormatFirmwareVersion(node.get_FirmwareVersion(), node.get_FwMinorVersion())},
                               {tr("Timezone Code:"), timezoneCode},
                               {tr("Description: "), ToQString(node.get_Description())},
                           }));
    layout->addWidget(MakeStatusDetail(state.flags));
    layout->addStretch();
    layout->addWidget(ui::MakeButtonBox(*this, QDialogButtonBox::Ok));
}

QGroupBox* CNodeDetailDlg::MakeStatusDetail(std::uint32_t flags) {
    auto* errors = new QGroupBox(tr("Synchronize Error status"));
    auto* boxes = new QVBoxLayout(errors);
    boxes->addWidget(MakeIndicator(tr("User Count Error"), (flags & kNodeFlagUserCountDiffers) != 0));
    boxes->addWidget(MakeIndicator(tr("Synchronize List Error"), (flags & kNodeFlagSyncPending) != 0));
    boxes->addWidget(MakeIndicator(tr("Synchronize  Timezone Error"), (flags & kNodeFlagTimezonesDiffer) != 0));

    auto* detail = new QGroupBox(tr("Status Detail"));
    (new QVBoxLayout(detail))->addWidget(errors);
    return detail;
}

}  // namespace gk::monitor
