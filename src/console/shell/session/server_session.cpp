#include "console/shell/session/server_session.h"

#include <algorithm>

#include "console/shell/session/fetch_rows.h"
#include "console/shell/session/local_settings.h"
#include "platform/tcp.h"
#include "ui/client/display_texts.h"
#include "ui/text.h"

namespace gk::console {
namespace {

using sdk::CPortiva;

/// An option that is a plain number, in the record and in the client library.
struct NumberOption {
    std::int32_t GKDB_SERVEROPTION::*field;
    std::int32_t (CPortiva::*get)() const;
    void (CPortiva::*put)(std::int32_t);
};

constexpr NumberOption kNumberOptions[] = {
    {&GKDB_SERVEROPTION::siteid, &CPortiva::get_SiteID, &CPortiva::put_SiteID},
    {&GKDB_SERVEROPTION::useridlen, &CPortiva::get_UserIDLen, &CPortiva::put_UserIDLen},
    {&GKDB_SERVEROPTION::fingercnt, &CPortiva::get_FingerCnt, &CPortiva::put_FingerCnt},
    {&GKDB_SERVEROPTION::userf, &CPortiva::get_UseRF, &CPortiva::put_UseRF},
    {&GKDB_SERVEROPTION::logage, &CPortiva::get_LogAge, &CPortiva::put_LogAge},
    {&GKDB_SERVEROPTION::sl_verify, &CPortiva::get_SecurityLevel_Verify, &CPortiva::put_SecurityLevel_Verify},
    {&GKDB_SERVEROPTION::sl_identify, &CPortiva::get_SecurityLevel_Identify, &CPortiva::put_SecurityLevel_Identify},
    {&GKDB_SERVEROPTION::enctype, &CPortiva::get_EncType, &CPortiva::put_EncType},
    {&GKDB_SERVEROPTION::use_autobackup, &CPortiva::get_UseAutoBackup, &CPortiva::put_UseAutoBackup},
    {&GKDB_SERVEROPTION::backup_cycle, &CPortiva::get_BackupCycle, &CPortiva::put_BackupCycle},
    {&GKDB_SERVEROPTION::backup_time, &CPortiva::get_BackupTime, &CPortiva::put_BackupTime},
    {&GKDB_SERVEROPTION::identify_timeout, &CPortiva::get_IdentifyTimeout, &CPortiva::put_IdentifyTimeout},
    {&GKDB_SERVEROPTION::check_fp, &CPortiva::get_FPCheckInterval, &CPortiva::put_FPCheckInterval},
    {&GKDB_SERVEROPTION::max_auth_count, &CPortiva::get_MaxAuthCnt, &CPortiva::put_MaxAuthCnt},
    {&GKDB_SERVEROPTION::apb_option, &CPortiva::get_nApbOpt, &CPortiva::put_nApbOpt},
};

GKDB_SERVEROPTION GetOptions(const CPortiva& portiva) {
    GKDB_SERVEROPTION options;
    for (const NumberOption& option : kNumberOptions) {
        options.*option.field = (portiva.*option.get)();
    }
    options.backup_path = portiva.get_BackupPath();
    options.use_autologtext = portiva.get_UseAutoLogTextExt();
    options.logtext_path = portiva.get_LogTextPath();
    options.slogfilter = portiva.get_SLogFilter();
    return options;
}

void PutOptions(CPortiva& portiva, const GKDB_SERVEROPTION& options) {
    for (const NumberOption& option : kNumberOptions) {
        (portiva.*option.put)(options.*option.field);
    }
    portiva.put_BackupPath(options.backup_path.String());
    portiva.put_UseAutoLogTextExt(options.use_autologtext);
    portiva.put_LogTextPath(options.logtext_path.String());
    portiva.put_SLogFilter(options.slogfilter);
}

/// What is assumed of a server that has not told its own.
constexpr GKDB_SERVEROPTION kUsualOptions{
    .useridlen = kMinUserIdLength, .fingercnt = 1, .sl_verify = 8, .sl_identify = 5, .enctype = 1, .backup_cycle = 1};

}  // namespace

CServerSession::CServerSession(const CHome& home, const CSettings& settings, ui::CMessageBoxes& messages,
                               CErrorReporter& errors)
    : CClientSession(ui::Product::Console, home, settings, messages), m_errors(errors), m_options(kUsualOptions) {}

ResultCode CServerSession::LoadLoginPrivileges() {
    const auto privilege = Portiva().get_PrivInfo();
    const std::int32_t id = Portiva().get_nLoginPrivID();
    if (const ResultCode code = privilege->GetPrivInfo(id); code != kOk) return code;

    m_loginPrivilege = {.privid = id,
                        .system_function = privilege->get_System_Function(),
                        .user_function = privilege->get_User_Function(),
                        .group_function = privilege->get_Group_Function(),
                        .node_function = privilege->get_Node_Function(),
                        .log_function = privilege->get_Log_Function()};
    m_loginPrivilege.privname = privilege->get_PrivName();
    LoadPrivilegeList();
    m_loggedIn = true;
    emit LoginChanged();
    return kOk;
}

void CServerSession::Disconnect() {
    Portiva().Disconnect();
    m_loggedIn = false;
    m_loginPrivilege = {};
    emit LoginChanged();
}

bool CServerSession::LoadPrivilegeList() {
    m_privileges.clear();
    auto rows = FetchRows(m_errors, *Portiva().get_PrivInfo(), &sdk::CPrivInfo::get_PrivCount,
                          &sdk::CPrivInfo::GetPrivList, [](const sdk::CPrivList& row) {
                              return PrivilegeEntry{row.get_PrivID(), ui::ToQString(row.get_PrivName())};
                          });
    if (rows) m_privileges = std::move(*rows);
    return rows.has_value();
}

QString CServerSession::GetPrivilegeText(std::int32_t privilege) const {
    if (!HasScope(privilege)) return ui::GetPrivilegeText(privilege == 0 ? kUserPrivilege : privilege);
    const auto entry = std::ranges::find(m_privileges, privilege, &PrivilegeEntry::id);
    return entry == m_privileges.end() ? QString() : entry->name;
}

ResultCode CServerSession::LoadSystemOptions() {
    if (const ResultCode code = ReadOptions(); code != kOk) return code;
    m_options = GetOptions(Portiva());
    emit OptionsChanged();
    return kOk;
}

ResultCode CServerSession::StoreSystemOptions(const GKDB_SERVEROPTION& options) {
    PutOptions(Portiva(), options);
    const ResultCode code = Portiva().SetSystemOption();
    return code == kOk ? LoadSystemOptions() : code;
}

void CServerSession::SaveSettings(const LocalSettings& settings) {
    Portiva().put_NetworkTimeout(Connection().timeoutSeconds);
    CSettings values = Connection().ToSettings();
    values.Set(GK_SAVE_USERID, Connection().saveUserId);
    settings.StoreIn(values);
    Save(values);
}

bool CServerSession::IsLocalServer() {
    return IsOwnAddress(Connection().serverAddress);
}

}  // namespace gk::console
