#include "console/users/user_info_sheet.h"

#include "console/shell/display_texts.h"
#include "console/users/user_info_basic_page.h"
#include "console/users/user_info_message_page.h"
#include "ui/icons.h"

namespace gk::console {

CUserInfoSheet::CUserInfoSheet(const Context& context, const QString& userId, QWidget* parent)
    : CTreeSheet(tr("User Properties (ID: %1)").arg(ShownUserId(userId, context.edition)), ui::OwnIcon("user"), parent),
      m_basicPage(new CUserInfoBasicPage(context, userId)),
      m_nodes(context, userId, [this] { return m_basicPage->Record(); }) {
    AddPage(m_basicPage, {.caption = tr("Basic Information"), .icon = ui::OwnIcon("user")});
    connect(m_basicPage, &CUserInfoBasicPage::Saved, this, &CUserInfoSheet::UserSaved);

    const QString terminals = tr("Terminal List");
    AddGroup({.caption = terminals, .icon = ui::OwnIcon("terminal-standard")});
    AddPage(
        m_nodes.Registered(),
        {.caption = tr("Registered user in terminals"), .icon = ui::OwnIcon("terminal-standard"), .under = terminals});
    AddPage(m_nodes.Stored(),
            {.caption = tr("Stored user in  teminals"), .icon = ui::OwnIcon("terminal-standard"), .under = terminals});
    if (context.edition.HasTerminalMessages()) {
        AddPage(new CUserInfoMessagePage(context, userId),
                {.caption = tr("Message list"), .icon = ui::OwnIcon("mail-message")});
    }
}

bool CUserInfoSheet::SaveAllPages(SaveReason reason) {
    if (!ValidatePage(m_basicPage)) return false;
    const bool recordSaved = SavePage(m_basicPage);
    if (!recordSaved && reason == SaveReason::Apply) return false;
    if (!m_nodes.CheckMasters()) {
        SelectPage(m_nodes.Stored());
        return false;
    }

    m_nodes.BeginSave();
    bool registeredFailed = false;
    const auto watch = connect(m_nodes.Registered(), &CUserNodePage::JobFailed, this, [&] { registeredFailed = true; });
    const bool registeredSaved = SavePage(m_nodes.Registered());
    disconnect(watch);
    // Each list is saved whatever became of the other: the stored list's job leaves alone what was moved across.
    const bool storedSaved = SavePage(m_nodes.Stored());
    // A conversion refused there leaves the terminal stored, which the stored list may no longer show.
    if (registeredFailed) m_nodes.Stored()->Reload();
    return recordSaved && registeredSaved && storedSaved;
}

}  // namespace gk::console
