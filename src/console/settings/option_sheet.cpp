#include "console/settings/option_sheet.h"

#include "console/settings/option_backup_page.h"
#include "console/settings/option_basic_page.h"
#include "console/settings/option_pv_page.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "ui/client/fingerprint_module.h"

namespace gk::console {
namespace {

/// Where the server keeps no file database, it makes no backups and no text log.
void SwitchOffFileOptions(GKDB_SERVEROPTION& options) {
    options.use_autobackup = 0;
    options.use_autologtext = LogTextMode::None;
    options.backup_path = "";
    options.logtext_path = "";
}

}  // namespace

COptionSheet::COptionSheet(const Context& context, const GKDB_SERVEROPTION& options, int userCount, QWidget* parent)
    : CTreeSheet(tr("Settings"), QIcon::fromTheme("preferences-system"), parent),
      m_context(context),
      m_sysOption(options),
      m_basicPage(new COptionBasicPage(context, options, userCount)),
      m_pvPage(new COptionPvPage(context)) {
    AddPage(m_basicPage, {.caption = tr("Options"), .icon = QIcon::fromTheme("preferences-other")});
    if (CBackupOptionsForm::IsOffered(context)) {
        m_backupPage = new COptionBackupPage(context, options);
        AddPage(m_backupPage, {.caption = tr("Backups"), .icon = QIcon::fromTheme("document-save")});
    }
    AddPage(m_pvPage, {.caption = tr("Portiva"), .icon = QIcon::fromTheme("preferences-desktop")});
}

bool COptionSheet::SaveAllPages(SaveReason /*reason*/) {
    for (ui::CPropPage* page : std::initializer_list<ui::CPropPage*>{m_basicPage, m_backupPage, m_pvPage}) {
        if (page && !ValidatePage(page)) return false;
    }
    if (!m_basicPage->ConfirmGrowth()) {
        SendBackTo(m_basicPage, m_basicPage->focusWidget());
        return false;
    }
    return SaveSystemOptions() && SavePage(m_pvPage);
}

bool COptionSheet::SaveSystemOptions() {
    // What the sheet would send had the operator changed nothing.
    GKDB_SERVEROPTION unchanged = m_sysOption;
    if (!m_backupPage) SwitchOffFileOptions(unchanged);
    GKDB_SERVEROPTION options = unchanged;
    m_basicPage->StoreIn(options);
    if (m_backupPage && m_backupPage->IsLoaded()) m_backupPage->StoreIn(options);

    CServerSession& session = m_context.session;
    // Only a manager may change the server's options. Another operator saves his console's own settings here too,
    // so his options go to the server only when he has changed them, and are refused then.
    if (!session.IsSuperManager() && options == unchanged) return true;
    const int oldFingerCount = session.FingerCount();
    if (const ResultCode code = session.StoreSystemOptions(options); code != kOk) {
        ReportRefusal(code);
        return false;
    }
    m_sysOption = session.SystemOptions();
    if (options.fingercnt != oldFingerCount) m_context.fingerprints.SetMaxFingers(options.fingercnt);
    m_basicPage->OnStored();
    return true;
}

void COptionSheet::ReportRefusal(ResultCode code) {
    // The reporter words the refusal of either path itself.
    m_context.errors.ShowError(tr("Failed to update system settings."), code);
    if (!m_backupPage) return;
    if (code == GKSERVER_ERROR_INVALIDBACKUPPATH) SendBackTo(m_backupPage, &m_backupPage->Location());
    if (code == GKSERVER_ERROR_INVALIDLOGTEXT) SendBackTo(m_backupPage, &m_backupPage->LogPath());
}

void COptionSheet::SendBackTo(ui::CPropPage* page, QWidget* field) {
    SelectPage(page);
    if (field) field->setFocus();
}

void COptionSheet::SendBackTo(ui::CPropPage* page, CPathEdit* path) {
    // The refused path is selected, so that typing replaces it.
    SendBackTo(page, static_cast<QWidget*>(path));
    path->Edit().selectAll();
}

}  // namespace gk::console
