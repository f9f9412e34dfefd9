#include "console/operations/node_option_dlg.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "console/shell/session/server_session.h"
#include "console/shell/session/timezone_cache.h"
#include "ui/message_boxes.h"

namespace gk::console {
namespace {

constexpr std::int32_t kNoCard = 2;

}  // namespace

CNodeOptionDlg::CNodeOptionDlg(const Context& context, QWidget* parent)
    : COperationDlg(
          context,
          {.title = tr("Option Settings"),
           .runner = {.layout = NodeLayout::Operation, .initializeLayout = NodeLayout::Operation, .progress = true}},
          parent),
      m_form(new COptionForm(context, {.beep = tr("Use beep"),
                                       .doorWarning = tr("Door waining(sec): "),
                                       .fastCard = "13.56MHz(34bit)",
                                       .followsModel = false,
                                       .serverIdentification = false,
                                       .sendsEveryValue = true,
                                       .timeoutRange = ValueRange{0, context.edition.NodeTimeoutRange().max}})),
      m_optionSetting(new QCheckBox(tr("Option setting"))),
      m_codeSetting(new QCheckBox(tr("Timezone code setting"))),
      m_code(new QComboBox) {
    auto* fields = new QWidget;
    auto* layout = new QVBoxLayout(fields);
    layout->setContentsMargins({});
    layout->addWidget(m_optionSetting);
    layout->addWidget(m_form);
    layout->addWidget(m_codeSetting);
    auto* code = new QFormLayout;
    code->addRow(tr("Timezone code:"), m_code);
    layout->addLayout(code);
    layout->addStretch(1);
    AddFields(fields);

    connect(m_optionSetting, &QCheckBox::toggled, m_form, &COptionForm::EnableAllButTimezoneUse);
    connect(m_codeSetting, &QCheckBox::toggled, m_code, &QWidget::setEnabled);
    for (QCheckBox* group : {m_optionSetting, m_codeSetting}) {
        connect(group, &QCheckBox::toggled, this, &CNodeOptionDlg::EnableApply);
    }
    // After the frame's own connection, which knows only the ticks.
    connect(&Runner(), &CNodeRunner::CheckedChanged, this, &CNodeOptionDlg::EnableApply);
    // A run leaves the button as the rows it left ticked say, so that a retry needs no new tick.
    connect(&Runner(), &CNodeRunner::Finished, this, &CNodeOptionDlg::EnableApply);
    connect(&Runner().List(), &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { ShowNode(Runner().List().Model().At(index.row()).node.id, true); });
    SetOperation([this](NodeId node) { return Write(node); });
    ShowDefaults();
}

bool CNodeOptionDlg::Fill() {
    if (!COperationDlg::Fill()) return false;
    if (m_context.timezones.LoadTimezones() != kOk) return false;
    const GKTimezoneTable2& set = m_context.timezones.Set();
    m_code->clear();
    m_code->addItem(tr("Not selected"), 0);
    for (std::uint32_t place = 0; place < set.timezoneCount; ++place) {
        const auto code = static_cast<std::int32_t>(set.timezones.at(place).code);
        const QString name = m_context.timezones.NameOf(code);
        m_code->addItem(name.isEmpty() ? QString::number(code) : QString("%1 - %2").arg(code).arg(name), code);
    }
    if (Runner().ViewSelection().size() == 1) ShowNode(Runner().ViewSelection().front(), false);
    EnableApply();
    return true;
}

bool CNodeOptionDlg::BeforeRun() {
    m_rfWarningArmed = true;
    return m_optionSetting->isChecked() || m_codeSetting->isChecked();
}

void CNodeOptionDlg::AfterInitialize() {
    ShowDefaults();
    EnableApply();
}

void CNodeOptionDlg::ShowDefaults() {
    m_codeSetting->setChecked(false);
    m_code->setEnabled(false);
    m_optionSetting->setChecked(true);
    m_form->EnableAllButTimezoneUse(true);

    const std::shared_ptr<sdk::CNodeInfo> defaults = m_context.session.Portiva().get_NodeInfo();
    defaults->put_UseBeep(1);
    defaults->put_UseVoice(1);
    defaults->put_UseLog(1);
    defaults->put_UseFunction(2);
    defaults->put_UseTimezone(1);
    defaults->put_DoorOpenTime(5);
    defaults->put_DoorOpenWarningTime(0);
    defaults->put_NetworkTimeout(5);
    defaults->put_UseRF(kNoCard);
    defaults->put_Language(2);
    defaults->put_EncType(2);
    defaults->put_TerminalMode(2);
    m_form->Show(*defaults, 0);
}

void CNodeOptionDlg::ShowNode(NodeId node, bool withCode) {
    const std::shared_ptr<sdk::CNodeInfo> info = m_context.session.Portiva().get_NodeInfo();
    if (info->GetNodeInfo(node, sdk::NodeInfoType::Options) != kOk) return;
    // One picked in the view shows its timezone switch; one picked here its code, and the switch stays as it is.
    m_form->Show(*info, ListedModel(node), !withCode);
    if (withCode) {
        const int place = m_code->findData(info->get_TimezoneCode());
        if (place >= 0) m_code->setCurrentIndex(place);
    }
}

CNodeRunner::Outcome CNodeOptionDlg::Write(NodeId node) {
    const std::shared_ptr<sdk::CNodeInfo> info = m_context.session.Portiva().get_NodeInfo();
    if (const ResultCode code = info->GetNodeInfo(node, sdk::NodeInfoType::Options)) return code;
    if (m_optionSetting->isChecked()) m_form->Put(*info);
    if (m_codeSetting->isChecked() && m_code->currentIndex() >= 0) {
        info->put_TimezoneCode(m_code->currentData().toInt());
    }
    if (m_rfWarningArmed && m_form->ShownCardType() == kNoCard) {
        // Only the warning needs the model as the server has it; the terminal is told all the same.
        const std::shared_ptr<sdk::CNodeInfo> basic = m_context.session.Portiva().get_NodeInfo();
        if (basic->GetNodeInfo(node, sdk::NodeInfoType::Basic) == kOk &&
            !CTerminalModel(basic->get_HardwareID()).TakesFingerprints()) {
            m_context.messages.Warn(tr("Because it is a RF terminal, you have to select a RF card type."));
            m_rfWarningArmed = false;
        }
    }
    return {info->UpdateNodeInfo(node, sdk::NodeInfoType::Options), CNodeRunner::MissingRight::FailsRow};
}

void CNodeOptionDlg::EnableApply() {
    const bool anyGroup = m_optionSetting->isChecked() || m_codeSetting->isChecked();
    ApplyButton()->setEnabled(anyGroup && Runner().HasChecked());
}

}  // namespace gk::console
