#include "console/terminals/node_settings_page.h"

#include <QTimer>

#include "console/shell/session/error_reporter.h"

namespace gk::console {

CNodeSettingsPage::CNodeSettingsPage(const Context& context, CNodeSettingsCopy& copy, const QString& title,
                                     const QString& description, QString failure)
    : CPropPage(title, description), m_context(context), m_copy(copy), m_failure(std::move(failure)) {}

void CNodeSettingsPage::Refuse(std::optional<ResultCode> code) {
    m_refused = true;
    m_refusal = code;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->setEnabled(false);
    }
}

void CNodeSettingsPage::OnSetActive() {
    // Once the page is on show, so that the operator sees which page could not be read.
    if (m_refused) QTimer::singleShot(0, this, &CNodeSettingsPage::ShowRefusal);
}

void CNodeSettingsPage::ShowRefusal() {
    if (m_refusal) m_context.errors.ShowNodeError(m_failure.arg(m_copy.Node()), m_copy.Node(), *m_refusal);
    emit Refused();
}

}  // namespace gk::console
