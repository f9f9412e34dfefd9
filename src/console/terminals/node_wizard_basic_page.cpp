#include "console/terminals/node_wizard_basic_page.h"

#include <QFormLayout>
#include <QGroupBox>

#include "console/shell/forms/fields.h"
#include "console/shell/lists/server_reads.h"
#include "console/shell/session/error_reporter.h"
#include "ui/forms.h"

namespace gk::console {
namespace {

constexpr int kIdDigits = 3;
constexpr int kMaxTextLength = 49;

}  // namespace

CNodeWizardBasicPage::CNodeWizardBasicPage(const Context& context)
    : CWizardPage(tr("Basic Information"),
                  tr("Please enroll terminal information.\nYou can use terminals enrolled and connected properly.")),
      m_context(context),
      m_id(new ui::CFilteredEdit(ui::Characters::Digits, kIdDigits)),
      m_name(new CNameEdit(kMaxTextLength)),
      m_description(new CNameEdit(kMaxTextLength)) {
    auto* group = new QGroupBox(tr("Basic information"));
    auto* form = new QFormLayout(group);
    form->addRow(tr("*Terminal ID: "), m_id);
    form->addRow(tr("*Terminal name: "), m_name);
    form->addRow(tr("Description: "), m_description);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();

    m_id->setPlaceholderText(tr("1 to %1").arg(kMaxNodeId));
    connect(m_id, &QLineEdit::textEdited, this, &CNodeWizardBasicPage::LimitId);
}

void CNodeWizardBasicPage::Reset(std::optional<NodeId> given) {
    m_id->setText(given ? QString::number(*given) : QString());
    m_id->setReadOnly(given.has_value());
    m_name->clear();
    m_description->clear();
}

bool CNodeWizardBasicPage::ValidateInput() {
    const std::optional<NodeRow> terminal = CheckFree(tr("Failed to check duplicated terminal id. (Terminal ID: %1)"));
    if (terminal) emit Accepted(CTerminalModel(terminal->hardwareId));
    return terminal.has_value();
}

void CNodeWizardBasicPage::FocusId() {
    ui::FocusAndSelect(*m_id);
}

void CNodeWizardBasicPage::OnSetActive() {
    (m_id->isReadOnly() ? m_name : m_id)->setFocus();
}

bool CNodeWizardBasicPage::OnWizardNext() {
    const std::optional<NodeRow> terminal = CheckFree(tr("Failed to retrieve terminal information. (Terminal ID: %1)"));
    if (!terminal) return false;
    if (terminal->state.status == NodeStatus::None) {
        m_context.messages.Warn(tr("You cannot add users to the terminal because it is not in normal state."));
        return false;
    }
    emit Accepted(CTerminalModel(terminal->hardwareId));
    return true;
}

std::optional<NodeRow> CNodeWizardBasicPage::CheckFree(const QString& failure) {
    const auto refuse = [this](const QString& text, QLineEdit* field) {
        RefuseInput(m_context.messages, text, *field);
        return std::nullopt;
    };
    if (!IsValidNodeId(Node())) return refuse(tr("Please enter terminal id."), m_id);
    if (Name().isEmpty()) return refuse(tr("Please enter terminal name."), m_name);

    NodeRow terminal{.state = {NodeStatus::NotRegistered}};
    const ResultCode code = GetNodeStatus(m_context, Node(), terminal);
    if (code != kOk && code != GKDBSVR_ERR_NODATA_QUERIED) {
        m_context.errors.ShowNodeError(failure.arg(Node()), Node(), code);
        FocusId();
        return std::nullopt;
    }
    if (terminal.state.status == NodeStatus::NotRegistered || terminal.state.status == NodeStatus::None)
        return terminal;
    return refuse(tr("The terminal already exists. Please enter another terminal id."), m_id);
}

void CNodeWizardBasicPage::LimitId() {
    if (Node() == 0) m_id->clear();
    if (Node() > kMaxNodeId) m_id->setText(m_id->text().left(kIdDigits - 1));
}

}  // namespace gk::console
