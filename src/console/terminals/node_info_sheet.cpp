#include "console/terminals/node_info_sheet.h"

#include "console/shell/lists/node_list.h"
#include "console/terminals/node_info_basic_page.h"
#include "console/terminals/node_logo_page.h"
#include "console/terminals/node_options_page.h"
#include "console/terminals/node_sensor_page.h"
#include "console/terminals/node_timezone_page.h"
#include "console/terminals/node_user_pages.h"
#include "console/terminals/stored_user_rules.h"
#include "ui/icons.h"

namespace gk::console {

CNodeInfoSheet::CNodeInfoSheet(const Context& context, std::unique_ptr<CNodeSettingsCopy> settings, bool connected,
                               QWidget* parent)
    : CTreeSheet(tr("Terminal Properties (ID: %1)").arg(settings->Node()), ui::OwnIcon("terminal-standard"), parent),
      m_context(context),
      m_settings(std::move(settings)),
      m_basicPage(new CNodeInfoBasicPage(context, *m_settings)) {
    AddSettingsPage(m_basicPage, tr("Basic Information"), "terminal-standard");

    const NodeUserPages users = MakeNodeUserPages(context, *m_settings, IsConnected(m_settings->State()));
    m_registeredPage = users.registered;
    m_storedPage = users.stored;
    m_beginUserSave = users.beginSave;
    const QString userList = tr("User List");
    AddGroup({.caption = userList, .icon = ui::OwnIcon("user")});
    AddPage(m_registeredPage, {.caption = tr("Registered users"), .icon = ui::OwnIcon("user"), .under = userList});
    AddPage(m_storedPage, {.caption = tr("Stored users"), .icon = ui::OwnIcon("user"), .under = userList});

    if (!connected) return;
    AddSettingsPage(new CNodeInfoHWPage(context, *m_settings), tr("Terminal Options"), "terminal-standard");
    AddSettingsPage(new CNodeInfoTimezonePage(context, *m_settings), tr("Timezone"), "mark-time");
    AddSettingsPage(new CNodeInfoEtcPage(context, *m_settings), tr("Logo/Firmware"), "terminal-classic");
    if (CTerminalModel(m_settings->HardwareId()).TakesFingerprints()) {
        AddSettingsPage(new CNodeInfoFPPage(context, *m_settings), tr("Fingerprint Settings"), "fingerprint");
    }
}

CNodeInfoSheet::~CNodeInfoSheet() = default;

void CNodeInfoSheet::AddSettingsPage(CNodeSettingsPage* page, const QString& caption, const QString& icon) {
    m_settingsPages.push_back(page);
    AddPage(page, {.caption = caption, .icon = ui::OwnIcon(icon)});
    connect(page, &CNodeSettingsPage::Refused, this, [this] { SelectPage(m_basicPage); });
}

bool CNodeInfoSheet::SaveAllPages(SaveReason) {
    if (!m_basicPage->Validate()) {
        SelectPage(m_basicPage);
        return false;
    }
    // The terminal's status now, which may differ from the one at opening.
    if (IsConnected(m_settings->State()) && m_storedPage->IsLoaded() &&
        !CheckStoredMasters(m_context, m_storedPage->Rows())) {
        SelectPage(m_storedPage);
        return false;
    }
    for (CNodeSettingsPage* page : m_settingsPages) {
        if (page->IsLoaded()) page->Commit();
    }
    const bool sent = m_settings->HasPendingChanges();
    if (!m_settings->SaveChanges()) return false;
    if (sent) emit NodeSaved(m_settings->Node());
    m_beginUserSave();
    bool registeredFailed = false;
    const auto watch = connect(m_registeredPage, &CNodeUserPage::JobFailed, this, [&] { registeredFailed = true; });
    const bool registeredSaved = SavePage(m_registeredPage);
    disconnect(watch);
    const bool storedSaved = registeredSaved && SavePage(m_storedPage);
    // A conversion refused there leaves the user stored, which the stored list may no longer show.
    if (registeredFailed) m_storedPage->Reload();
    return registeredSaved && storedSaved;
}

}  // namespace gk::console
