#include "console/users/message_setting_dlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/shell/session/server_session.h"
#include "platform/clock.h"
#include "ui/forms.h"

namespace gk::console {

CMessageSettingDlg::CMessageSettingDlg(const Context& context, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_lines(new CMessageLines(MessageStore::Update)),
      m_opened(context.clock.LocalNow()) {
    setWindowTitle(tr("Add New Message"));
    auto* group = new QGroupBox(tr("New Message"));
    (new QVBoxLayout(group))->addWidget(m_lines);

    auto* buttons = new QDialogButtonBox;
    auto* apply = buttons->addButton(tr("&Apply"), QDialogButtonBox::ApplyRole);
    auto* close = buttons->addButton(tr("&Close"), QDialogButtonBox::RejectRole);
    ui::PressOnlyWhenFocused(*apply);
    close->setDefault(true);
    connect(apply, &QPushButton::clicked, this, &CMessageSettingDlg::Apply);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    LoadDefaultMessage();
}

void CMessageSettingDlg::LoadDefaultMessage() {
    const auto rows = LoadMessageList(m_context, {.keyword = QString()});
    // The latest date stands.
    if (rows && !rows->empty()) m_lines->Show(rows->back().lines);
}

void CMessageSettingDlg::Apply() {
    const auto message = m_context.session.Portiva().get_MessageInfo();
    m_lines->StoreIn(*message);
    message->put_TargetDate(m_opened);
    ResultCode code = message->UpdateCustomMessage();
    // None is stored yet, or another console has deleted it since: this one becomes the default.
    if (code == GKDBSVR_ERR_NODATA_UPDATED) code = message->RegisterCustomMessage();
    if (code == kOk) {
        m_context.messages.Inform(tr("The message is registered successful."));
    } else {
        ShowMessageError(m_context, code, tr("Failed to store the message."));
    }
}

}  // namespace gk::console
