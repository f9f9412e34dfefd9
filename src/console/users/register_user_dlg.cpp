#include "console/users/register_user_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "console/shell/display_texts.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/local_settings.h"
#include "console/shell/session/server_session.h"
#include "ui/text.h"

namespace gk::console {

CRegisterUserDlg::CRegisterUserDlg(const Context& context, NodeId node, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_node(node),
      m_id(new ui::CFilteredEdit(ui::Characters::Digits, context.session.UserIdLength())) {
    setWindowTitle(tr("User Registration (Terminal ID: %1)").arg(node));
    auto* form = new QFormLayout;
    form->addRow(tr("Input User ID:"), m_id);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRegisterUserDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    if (context.settings.autoUserId) {
        const auto users = context.session.Portiva().get_UserInfo();
        const std::string free = users->get_GetValidUserID("0");
        if (users->get_ErrorCode() == kOk) m_id->setText(ui::ToQString(free));
    }
    m_id->setFocus();
}

void CRegisterUserDlg::accept() {
    const QString id = m_id->text();
    const int length = m_context.session.UserIdLength();
    if (id.size() != length) {
        m_context.messages.Warn(tr("Please enter user id. (%1 digits)").arg(length));
        m_id->setFocus();
        return;
    }
    if (!IsFree(id)) {
        m_id->setFocus();
        m_id->selectAll();
        return;
    }
    const ResultCode code = m_context.session.Portiva().get_NodeInfo()->EntrymenuEnrolluser(m_node, id.toStdString());
    if (code != kOk) {
        m_context.errors.ShowNodeError(tr("Failed to start the user registration at the terminal."), m_node, code);
        return;
    }
    QDialog::accept();
}

bool CRegisterUserDlg::IsFree(const QString& id) {
    const ResultCode code = m_context.session.Portiva().get_UserInfo()->GetUserInfo(id.toStdString());
    if (code == GKDBSVR_ERR_NODATA_QUERIED) return true;
    if (code == kOk) {
        m_context.messages.Warn(tr("The user already exists. Please enter another user id."));
    } else {
        m_context.errors.ShowUserError(
            tr("Failed to check duplicated user id. (User ID: %1)").arg(ShownUserId(id, m_context.edition)), code);
    }
    return false;
}

}  // namespace gk::console
