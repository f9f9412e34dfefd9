#include "console/operations/operation_dlg.h"

#include <algorithm>
#include <vector>

#include <QStyle>

#include "ui/forms.h"

namespace gk::console {

COperationDlg::COperationDlg(const Context& context, const Options& options, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_runner(new CNodeRunner(context, options.runner)),
      m_body(new QHBoxLayout),
      m_main(new QVBoxLayout(this)),
      m_buttons(new QHBoxLayout),
      m_close(new QPushButton(tr("Cl&ose"))) {
    setWindowTitle(options.title);
    m_body->addWidget(m_runner, 1);
    m_main->addLayout(m_body, 1);
    m_buttons->addStretch(1);
    m_main->addLayout(m_buttons);

    m_buttons->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    if (options.apply) {
        m_apply = AddButton(options.applyText);
        m_apply->setDefault(true);
        m_apply->setEnabled(false);
        if (options.retryCaption) m_runner->SetRetryButton(*m_apply);
        connect(m_runner, &CNodeRunner::CheckedChanged, m_apply,
                [this] { m_apply->setEnabled(m_runner->HasChecked()); });
        connect(m_apply, &QPushButton::clicked, this, &COperationDlg::Apply);
    }
    if (options.initialize) {
        connect(AddButton(tr("&Initialize")), &QPushButton::clicked, this, [this] {
            if (!m_runner->Initialize()) return reject();
            AfterInitialize();
        });
    }
    connect(m_runner, &CNodeRunner::Finished, this, [this] { unsetCursor(); });
}

bool COperationDlg::Fill() {
    return m_runner->Fill();
}

void COperationDlg::AddFields(QWidget* fields, bool below) {
    if (below) {
        m_main->insertWidget(1, fields);
    } else {
        // Beside the fields the list would be squeezed until its columns need a scroll bar.
        ui::CReportListCtrl& list = m_runner->List();
        list.setMinimumWidth(list.sizeHint().width() + list.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        m_body->addWidget(fields);
    }
}

QPushButton* COperationDlg::AddButton(const QString& text) {
    auto* button = new QPushButton(text);
    ui::PressOnlyWhenFocused(*button);
    m_buttons->insertWidget(m_buttons->indexOf(m_close), button);
    return button;
}

void COperationDlg::showEvent(QShowEvent* event) {
    if (!m_buttonsLast) PutButtonsLast();
    m_buttonsLast = true;
    QDialog::showEvent(event);
}

void COperationDlg::PutButtonsLast() {
    // The buttons exist before the fields that a dialog adds, so Tab would reach them first, and Close before the
    // buttons that stand to its left.
    std::vector<QWidget*> buttons;
    for (int item = 0; item < m_buttons->count(); ++item) {
        if (QWidget* button = m_buttons->itemAt(item)->widget()) buttons.push_back(button);
    }
    QWidget* previous = nullptr;
    for (QWidget* at = nextInFocusChain(); at != this; at = at->nextInFocusChain()) {
        if (isAncestorOf(at) && std::ranges::find(buttons, at) == buttons.end()) previous = at;
    }
    for (QWidget* button : buttons) {
        if (previous) setTabOrder(previous, button);
        previous = button;
    }
}

std::uint32_t COperationDlg::ListedModel(NodeId node) const {
    const int row = m_runner->List().Model().FindRow(node);
    return row < 0 ? 0 : m_runner->List().Model().At(row).node.hardwareId;
}

void COperationDlg::Apply() {
    if (!m_operation || !m_runner->HasChecked() || m_runner->IsRunning() || !BeforeRun()) return;
    setCursor(Qt::WaitCursor);
    m_runner->Run(m_operation);
}

}  // namespace gk::console
