#include "console/operations/fp_device_setting_dlg.h"

#include "console/shell/session/server_session.h"

namespace gk::console {

CFPDeviceSettingDlg::CFPDeviceSettingDlg(const Context& context, QWidget* parent)
    : COperationDlg(context,
                    {.title = tr("Fingerprint Device Settings"),
                     .runner = {.layout = NodeLayout::SensorSettings,
                                .initializeLayout = NodeLayout::SensorSettings,
                                .progress = true}},
                    parent),
      m_form(new CSensorForm({.verifyLevel = tr("1:1 Level: "),
                              .identifyLevel = tr("1:N Level: "),
                              .captureTimeout = tr("Capture timeout(sec): "),
                              .usesIdentifyTimeout = tr("Use 1:N Identify Timeout :"),
                              .captureTimeoutRange = {0, 20},
                              .followsModel = false,
                              .keepsImageOutOfRange = true,
                              .remembersIdentifyTimeout = false,
                              .ctrlClickOpensIdentifyLevel = false})) {
    AddFields(m_form);
    connect(&Runner().List(), &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { ShowNode(Runner().List().Model().At(index.row()).node.id); });
    SetOperation([this](NodeId node) { return Write(node); });
    ShowDefaults();
}

bool CFPDeviceSettingDlg::Fill() {
    if (!COperationDlg::Fill()) return false;
    if (Runner().ViewSelection().size() == 1) ShowNode(Runner().ViewSelection().front());
    return true;
}

void CFPDeviceSettingDlg::ShowDefaults() {
    const std::shared_ptr<sdk::CNodeInfo> defaults = m_context.session.Portiva().get_NodeInfo();
    defaults->put_Brightness(40);
    defaults->put_Contrast(20);
    defaults->put_Gain(2);
    defaults->put_VerifySecurityLevel(5);
    defaults->put_IdentifySecurityLevel(8);
    defaults->put_CaptureTimeout(5);
    defaults->put_IdentifyTimeout(3);
    defaults->put_Latent(2);
    m_form->Show(*defaults, 0);
}

void CFPDeviceSettingDlg::ShowNode(NodeId node) {
    const std::shared_ptr<sdk::CNodeInfo> info = m_context.session.Portiva().get_NodeInfo();
    if (info->GetNodeInfo(node, sdk::NodeInfoType::Sensor) != kOk) return;
    m_form->Show(*info, ListedModel(node));
}

ResultCode CFPDeviceSettingDlg::Write(NodeId node) {
    const std::shared_ptr<sdk::CNodeInfo> info = m_context.session.Portiva().get_NodeInfo();
    if (const ResultCode code = info->GetNodeInfo(node, sdk::NodeInfoType::Sensor)) return code;
    const std::int32_t ownMode = info->get_Latent();
    m_form->Put(*info);
    if (!TakesCaptureMode(ListedModel(node), info->get_Latent())) info->put_Latent(ownMode);
    return info->UpdateNodeInfo(node, sdk::NodeInfoType::Sensor);
}

}  // namespace gk::console
