#include "db/storage/schema.h"

#include <string_view>

#include <fmt/format.h>

#include "db/storage/tables.h"
#include "db/storage/upgrade.h"
#include "db/storage/views.h"
#include "protocol/terminal_model.h"
#include "protocol/terminal_records.h"
#include "protocol/user_records.h"

namespace gk::db {
namespace {

constexpr std::int32_t kDefaultFingerCount = 2;
constexpr std::int32_t kDefaultVerifyLevel = 5;
constexpr std::int32_t kDefaultIdentifyLevel = 8;

// In these definitions {0} is the server's column and {1} its place in a key; both are empty in the base schema.

constexpr std::string_view kLogTable[] = {
    // The key that recognises a repeated upload begins with the time, so that it also serves ranges of dates.
    "CREATE TABLE HVGK_LOG (logindex {{serial}}, nodeindex INT NOT NULL, logtime {{time}} NOT NULL, userid {{userid}}, "
    "{0} nodeid INT NOT NULL, authtype INT, authresult INT, openresult INT, functionno INT, "
    "CONSTRAINT UQ_HVGK_LOG UNIQUE (logtime, {1} nodeid, nodeindex))",
    "CREATE INDEX IX_HVGK_LOG_USER ON HVGK_LOG (userid, logtime, logindex)",
};

// Each statement is one literal split over several lines, so the check for a missing comma does not apply.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
constexpr std::string_view kOtherTables[] = {
    "CREATE TABLE HVGK_USERINFO (userid {{userid}} NOT NULL PRIMARY KEY, username VARCHAR(51) {{nocase}}, "
    "employeeno VARCHAR(30), department VARCHAR(50) {{nocase}}, description VARCHAR(50), privilege INT, authtype INT, "
    "groupid INT, regdate {{time}}, expdate {{time}}, password VARCHAR(128), rfid INT, fir {{longtext}}, "
    "image {{binary}})",
    "CREATE INDEX IX_HVGK_USERINFO_RFID ON HVGK_USERINFO (rfid)",
    "CREATE TABLE HVGK_GROUP (groupid INT NOT NULL PRIMARY KEY, groupname VARCHAR(51) {{nocase}}, "
    "description VARCHAR(50))",
    "CREATE TABLE HVGK_TERMINAL ({0} nodeid INT NOT NULL, nodename VARCHAR(51) {{nocase}}, description VARCHAR(50), "
    "macaddr {{binary}}, regdate {{time}}, status INT, PRIMARY KEY ({1} nodeid))",
    "CREATE TABLE HVGK_TERMINALUSER ({0} nodeid INT NOT NULL, userid {{userid}} NOT NULL, master INT, "
    "PRIMARY KEY ({1} nodeid, userid))",
    "CREATE INDEX IX_HVGK_TERMINALUSER_USER ON HVGK_TERMINALUSER (userid)",
    "CREATE TABLE HVGK_TERMINALSYNC ({0} nodeid INT NOT NULL, userid {{userid}} NOT NULL, eventtime {{time}}, "
    "PRIMARY KEY ({1} nodeid, userid))",
    "CREATE INDEX IX_HVGK_TERMINALSYNC_USER ON HVGK_TERMINALSYNC (userid)",
    "CREATE TABLE HVGK_SYSTEMLOG (logindex {{serial}}, logtime {{time}} NOT NULL, userid {{userid}}, source INT, "
    "category INT, logaction INT, result INT, detail VARCHAR(100))",
    "CREATE INDEX IX_HVGK_SYSTEMLOG_TIME ON HVGK_SYSTEMLOG (logtime)",
    "CREATE TABLE HVGK_SYSTEM (useridlen INT, fingercnt INT, userf INT, logage INT, sl_verify INT, sl_identify INT, "
    "enctype INT, use_autobackup INT, backup_path VARCHAR(255), backup_time INT, backup_cycle INT, "
    "use_autologtext INT, logtext_path VARCHAR(255), dbtype INT)",
};

constexpr std::string_view kMultiServerAdditions[] = {
    "CREATE TABLE HVGK_SERVER (serverid INT NOT NULL PRIMARY KEY, serverip VARCHAR(51), serverport INT, "
    "servername VARCHAR(50), status INT, serverversion INT, regdate {{time}}, description VARCHAR(50))",
    "CREATE TABLE HVGK_PRIVTERMINAL (privid INT NOT NULL, {0} nodeid INT NOT NULL, "
    "CONSTRAINT PK_HVGK_PRIVTERMINAL PRIMARY KEY (privid, {1} nodeid))",
    "ALTER TABLE HVGK_SYSTEMLOG ADD source2 INT",
    "ALTER TABLE HVGK_SYSTEM ADD agentip VARCHAR(51)",
    "ALTER TABLE HVGK_SYSTEM ADD agent_rm_port INT",
    "ALTER TABLE HVGK_SYSTEM ADD agent_server_port INT",
    "ALTER TABLE HVGK_SYSTEM ADD identify_timeout INT",
    "ALTER TABLE HVGK_SYSTEM ADD check_fp INT",
};
// NOLINTEND(bugprone-suspicious-missing-comma)

void DefineAll(CConnection& connection, DatabaseKind kind, std::span<const std::string_view> definitions) {
    const bool hasServers = kind == DatabaseKind::MultiServer;
    for (const std::string_view definition : definitions) {
        connection.Define(fmt::format(fmt::runtime(definition), hasServers ? "serverid INT NOT NULL," : "",
                                      hasServers ? "serverid," : ""));
    }
}

void CreateLogTable(CConnection& connection, DatabaseKind kind) {
    const std::string_view preparation = connection.GetDialect().preparation;
    if (!preparation.empty()) connection.Define(preparation);
    DefineAll(connection, kind, kLogTable);
}

void AddOptions(CConnection& connection, std::int32_t version) {
    connection.Execute(InsertStatement(HVGK_SYSTEM, {{"useridlen", kMinUserIdLength},
                                                     {"fingercnt", kDefaultFingerCount},
                                                     {"userf", 0},
                                                     {"logage", 0},
                                                     {"sl_verify", kDefaultVerifyLevel},
                                                     {"sl_identify", kDefaultIdentifyLevel},
                                                     {"enctype", 0},
                                                     {"use_autobackup", 0},
                                                     {"backup_path", ""},
                                                     {"backup_time", 0},
                                                     {"backup_cycle", 1},
                                                     {"use_autologtext", 0},
                                                     {"logtext_path", ""},
                                                     {"dbtype", version}}));
}

void AddTerminalSlots(CConnection& connection, const ColumnValues& server) {
    for (NodeId node = 1; node <= kMaxNodeId; ++node) {
        const ColumnValues slot = {{"nodeid", node}, {"status", static_cast<std::int32_t>(NodeStatus::None)}};
        connection.Execute(InsertStatement(HVGK_TERMINAL, server + slot));
    }
}

void AddServers(CConnection& connection, std::int32_t count) {
    for (std::int32_t id = 1; id <= count; ++id) {
        connection.Execute(InsertStatement(HVGK_SERVER, {{"serverid", id}}));
        AddTerminalSlots(connection, {{"serverid", id}});
    }
}

}  // namespace

bool HasSchema(CConnection& connection) {
    try {
        connection.Query(SelectStatement("dbtype", HVGK_SYSTEM));
        return true;
    } catch (const CDriverFailure& failure) {
        if (failure.Code() == GKDBSVR_ERR_CONNECTION_LOST) throw;
        connection.RollBack();
        return false;
    }
}

void CreateSchema(CConnection& connection, const SchemaOptions& options) {
    const bool hasServers = options.kind == DatabaseKind::MultiServer;
    Require(!hasServers || options.version == kSchemaVersion);

    CreateLogTable(connection, options.kind);
    DefineAll(connection, options.kind, kOtherTables);
    AddOptions(connection, options.version);
    if (hasServers) {
        DefineAll(connection, options.kind, kMultiServerAdditions);
        AddServers(connection, options.servers);
    } else {
        AddTerminalSlots(connection, {});
    }
    ReplaceView(connection, options.kind, View::TerminalLinks);
    UpgradeSchema(connection, options.kind, 0, options.version);

    // These come last because a view has only the columns that its tables had when it was made.
    for (const View view : {View::SyncQueue, View::SystemLog, View::AccessLog}) {
        ReplaceView(connection, options.kind, view);
    }
    if (hasServers) ReplaceView(connection, options.kind, View::ServerUsers);
    connection.Commit();
}

void CreateLogSchema(CConnection& connection) {
    CreateLogTable(connection, DatabaseKind::File);
    UpgradeLogSchema(connection, 0);
    connection.Commit();
}

}  // namespace gk::db
