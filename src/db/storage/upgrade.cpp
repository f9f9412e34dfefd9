#include "db/storage/upgrade.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include <fmt/format.h>

#include "db/storage/tables.h"
#include "db/storage/views.h"
#include "protocol/message_records.h"
#include "protocol/privilege_records.h"
#include "protocol/terminal_records.h"
#include "protocol/zone_records.h"

namespace gk::db {
namespace {

constexpr std::int32_t kEveryEventKind = 0xFFFF;

/// What terminals were before they had to name their model.
constexpr std::int32_t kPresumedHardwareType = 3;

/// The main database must be this old for the log database to lack the server's time and the mark.
constexpr std::int32_t kLastVersionWithoutLogMarks = 2;

class CUpgrade {
public:
    CUpgrade(CConnection& connection, DatabaseKind kind) : m_connection(connection), m_kind(kind) {}

    void AddFiltersAndTimezones() {
        AddColumns(HVGK_SYSTEM, {"slogfilter INT", "alogfilter INT", "timezone {binary}"});
        AddColumns(HVGK_USERINFO, {"tzcode INT"});
        m_connection.Execute(
            UpdateStatement(HVGK_SYSTEM, {{"slogfilter", kEveryEventKind}, {"alogfilter", kEveryEventKind}}));
    }

    void AddLogMarks() {
        AddColumns(HVGK_LOG, {"slogtime {time}", "Checked INT"});
        Create("INDEX IX_HVGK_LOG_SLOGTIME ON HVGK_LOG (slogtime)");
    }

    void AddLinkReserve() {
        AddColumns(HVGK_TERMINALUSER, {"reserve INT"});
        SetOnRegisteredLinks({"reserve", 0});
    }

    void AddLinkSaved() {
        AddColumns(HVGK_TERMINALUSER, {"saved INT"});
        ReplaceServerView(View::UserLinks);
        ReplaceServerView(View::TerminalLinks);
        SetOnRegisteredLinks({"saved", 1});
    }

    void AddPrivileges() {
        Create(
            "TABLE HVGK_PRIVILEGE (privid INT PRIMARY KEY NOT NULL, privname VARCHAR(20), system_function INT, "
            "user_function INT, group_function INT, node_function INT, log_function INT)");
        SeedPrivilege(kAdminPrivilege, "Admin", kAllFunctions);
        SeedPrivilege(kUserPrivilege, "User", 0);
        SeedPrivilege(kGuestPrivilege, "Guest", 0);
        SeedPrivilege(kPowerUserPrivilege, "Power User", 0);
    }

    void AddAntiPassback() {
        AddColumns(HVGK_USERINFO, {"apb_status INT"});
        AddColumns(HVGK_TERMINAL, {"apb_value INT"});
    }

    void AddMessages() {
        Create(
            "TABLE HVGK_MESSAGE (userid {userid} NOT NULL, targetdate {time} NOT NULL, message1 VARCHAR(16), "
            "message2 VARCHAR(16), message3 VARCHAR(16), message4 VARCHAR(16), message5 VARCHAR(16), "
            "CONSTRAINT PK_HVGK_MESSAGE PRIMARY KEY (userid, targetdate))");
        ColumnValues common = {{"userid", std::string(kCommonMessageUserId)}, {"targetdate", OleDate()}};
        for (const char* line : {"message1", "message2", "message3", "message4", "message5"}) {
            common.push_back({line, ""});
        }
        Seed(HVGK_MESSAGE, common);
    }

    void AddScopesAndZones() {
        Create(
            "TABLE HVGK_PRIVTERMINAL (privid INT NOT NULL, nodeid INT NOT NULL, "
            "CONSTRAINT PK_HVGK_PRIVTERMINAL PRIMARY KEY (privid, nodeid))");
        Create(
            "TABLE HVGK_PRIVUSER (privid INT NOT NULL, userid {userid} NOT NULL, "
            "CONSTRAINT PK_HVGK_PRIVUSER PRIMARY KEY (privid, userid))");
        AddColumns(HVGK_SYSTEM, {"timezone2 {binary}"});
        AddColumns(HVGK_TERMINAL, {"apb_value2 INT"});
        Create("TABLE HVGK_ZONE (zoneid INT PRIMARY KEY NOT NULL, zonename VARCHAR(50))");
        Seed(HVGK_ZONE, {{"zoneid", kDefaultZone}, {"zonename", ""}});
    }

    void AddUpdateList() {
        Create(
            "TABLE HVGK_UPDATE_LIST (nodeid INT NOT NULL, userid {userid} NOT NULL, "
            "CONSTRAINT PK_HVGK_UPDATE_LIST PRIMARY KEY (nodeid, userid))");
    }

    void AddLinkTimezone() { AddColumns(HVGK_TERMINALUSER, {"tzcode INT"}); }

    void AddHardwareType() {
        AddColumns(HVGK_TERMINAL, {"hardwareid INT"});
        m_connection.Execute(
            UpdateStatement(HVGK_TERMINAL, {{"hardwareid", kPresumedHardwareType}}, {"hardwareid IS NULL"}));
        ReplaceView(m_connection, m_kind, View::TerminalLinksWithModel);
    }

    void AddMinuteTable() { AddColumns(HVGK_SYSTEM, {"tzMinute {binary}"}); }
    void AddLogText() { AddColumns(HVGK_LOG, {"reserved VARCHAR(50)"}); }
    void AddScopedLog() { ReplaceServerView(View::AccessLogByPrivilege); }

private:
    template <class Action>
    static void Tolerating(std::string_view sqlstate, Action action) {
        try {
            action();
        } catch (const CDriverFailure& failure) {
            if (failure.Details().sqlstate != sqlstate) throw;
        }
    }

    void Define(const std::string& definition) {
        Tolerating(kAlreadyExistsState, [&] { m_connection.Define(definition); });
    }

    void Create(std::string_view definition) { Define(fmt::format("CREATE {}", definition)); }

    void AddColumns(std::string_view table, std::initializer_list<std::string_view> columns) {
        for (const std::string_view column : columns)
            Define(fmt::format("ALTER TABLE {} ADD {}", table, column));
    }

    void Seed(std::string_view table, const ColumnValues& row) {
        Tolerating(kDuplicateKeyState, [&] { m_connection.Execute(InsertStatement(table, row)); });
    }

    void SeedPrivilege(std::int32_t id, const char* name, std::int32_t rights) {
        ColumnValues row = {{"privid", id}, {"privname", name}};
        for (const char* area :
             {"system_function", "user_function", "group_function", "node_function", "log_function"}) {
            row.push_back({area, rights});
        }
        Seed(HVGK_PRIVILEGE, row);
    }

    void SetOnRegisteredLinks(const ColumnValue& flag) {
        m_connection.Execute(UpdateStatement(HVGK_TERMINALUSER, {flag},
                                             {"nodeid IN (SELECT nodeid FROM HVGK_TERMINAL WHERE status <> ?)",
                                              {static_cast<std::int32_t>(NodeStatus::None)}}));
    }

    void ReplaceServerView(View view) {
        if (m_kind != DatabaseKind::File) ReplaceView(m_connection, m_kind, view);
    }

    CConnection& m_connection;
    DatabaseKind m_kind;
};

/// The step at position n takes the schema from version n to the next.
constexpr void (CUpgrade::*kSteps[])() = {
    &CUpgrade::AddFiltersAndTimezones,
    &CUpgrade::AddLogMarks,
    &CUpgrade::AddLinkReserve,
    &CUpgrade::AddLinkSaved,
    &CUpgrade::AddPrivileges,
    &CUpgrade::AddAntiPassback,
    &CUpgrade::AddMessages,
    &CUpgrade::AddScopesAndZones,
    &CUpgrade::AddUpdateList,
    &CUpgrade::AddLinkTimezone,
    &CUpgrade::AddHardwareType,
    &CUpgrade::AddMinuteTable,
    &CUpgrade::AddLogText,
    &CUpgrade::AddScopedLog,
};
static_assert(std::size(kSteps) == kSchemaVersion);

}  // namespace

void UpgradeSchema(CConnection& connection, DatabaseKind kind, std::int32_t from, std::int32_t to) {
    CUpgrade upgrade(connection, kind);
    for (std::int32_t version = std::max(from, 0); version < std::min(to, kSchemaVersion); ++version) {
        (upgrade.*kSteps[version])();
    }
}

void UpgradeLogSchema(CConnection& connection, std::int32_t mainVersion) {
    CUpgrade upgrade(connection, DatabaseKind::File);
    if (mainVersion <= kLastVersionWithoutLogMarks) upgrade.AddLogMarks();
    if (mainVersion < kSchemaVersion) upgrade.AddLogText();
}

}  // namespace gk::db
