#include "console/users/user_info_message_page.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "console/shell/forms/fields.h"
#include "console/shell/session/server_session.h"
#include "platform/clock.h"
#include "ui/text.h"

namespace gk::console {

CUserInfoMessagePage::CUserInfoMessagePage(const Context& context, QString userId)
    : CPropPage(tr("Message list"), tr("This page shows the user messages.\nYou can delete or add messages.")),
      m_context(context),
      m_userId(std::move(userId)),
      m_list(new ui::CReportList<MessageRow>(MessageColumns(context.edition))) {
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* caption = new QLabel(tr("List of messages added"));
    caption->setBuddy(m_list);
    auto* buttons = new QDialogButtonBox;
    auto* add = buttons->addButton(tr("&Add"), QDialogButtonBox::ActionRole);
    auto* remove = buttons->addButton(tr("&Delete"), QDialogButtonBox::ActionRole);
    connect(add, &QPushButton::clicked, this, &CUserInfoMessagePage::Add);
    connect(remove, &QPushButton::clicked, this, &CUserInfoMessagePage::Delete);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
}

bool CUserInfoMessagePage::Load() {
    RefreshMessages();
    return true;
}

void CUserInfoMessagePage::RefreshMessages() {
    FillMessageList(m_context, m_list->Model(), {.keyword = m_userId});
    m_list->SortColumn(0);
}

void CUserInfoMessagePage::Add() {
    CMessageAddDlg(m_context, m_userId, this).exec();
    RefreshMessages();
}

void CUserInfoMessagePage::Delete() {
    const std::vector<MessageRow> selected = m_list->Selected();
    if (selected.empty()) {
        m_context.messages.Warn(tr("Selete a message that you want to delete."));
        return;
    }
    const QString day = ui::ToQDate(selected.front().targetDate).toString("yyyy-MM-dd");
    const ResultCode code =
        m_context.session.Portiva().get_MessageInfo()->DeleteMessageInfo(m_userId.toStdString(), day.toStdString());
    if (code != kOk) {
        ShowMessageError(m_context, code, tr("Failed to delete the message."));
        return;
    }
    RefreshMessages();
}

CMessageAddDlg::CMessageAddDlg(const Context& context, QString userId, QWidget* parent)
    : QDialog(parent),
      m_context(context),
      m_userId(std::move(userId)),
      m_lines(new CMessageLines(MessageStore::Register)),
      m_date(MakeDateEdit("date", context.edition)) {
    setWindowTitle(tr("Add New Message"));
    m_date->setDate(ui::ToQDate(context.clock.LocalNow()));
    auto* dateGroup = new QGroupBox(tr("Target date"));
    (new QVBoxLayout(dateGroup))->addWidget(m_date);
    auto* linesGroup = new QGroupBox(tr("New Message"));
    (new QVBoxLayout(linesGroup))->addWidget(m_lines);

    auto* buttons = new QDialogButtonBox;
    auto* apply = buttons->addButton(tr("&Apply"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
    apply->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMessageAddDlg::Apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dateGroup);
    layout->addWidget(linesGroup);
    layout->addWidget(buttons);
}

void CMessageAddDlg::Apply() {
    const auto message = m_context.session.Portiva().get_MessageInfo();
    m_lines->StoreIn(*message);
    message->put_TargetDate(ui::ToOleDate(m_date->date().startOfDay()));
    message->put_UserID(m_userId.toStdString());
    const ResultCode code = message->RegisterCustomMessage();
    if (code != kOk) {
        ShowMessageError(m_context, code, tr("Failed to store the message."));
        return;
    }
    m_context.messages.Inform(tr("The message is registered successful."));
    accept();
}

}  // namespace gk::console
