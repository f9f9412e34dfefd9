#include "db/storage/views.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

namespace gk::db {
namespace {

struct ViewDefinition {
    View view;
    std::string_view name;
    std::string_view select;  ///< {terminal} is the condition that joins the terminal T to the rows R.
};

constexpr ViewDefinition kViews[] = {
    {View::TerminalLinks, "HVGK_TERMINAL_QUERY",
     "R.*, T.nodename, T.status FROM HVGK_TERMINALUSER R JOIN HVGK_TERMINAL T ON {terminal}"},
    {View::TerminalLinksWithModel, "HVGK_TERMINAL_QUERY",
     "R.*, T.nodename, T.status, T.hardwareid FROM HVGK_TERMINALUSER R JOIN HVGK_TERMINAL T ON {terminal}"},
    {View::UserLinks, "HVGK_USERINFO_QUERY",
     "R.*, U.username, U.privilege, U.groupid, U.expdate "
     "FROM HVGK_TERMINALUSER R JOIN HVGK_USERINFO U ON U.userid = R.userid"},
    {View::SyncQueue, "HVGK_TERMINALSYNC_QUERY",
     "R.*, T.status FROM HVGK_TERMINALSYNC R JOIN HVGK_TERMINAL T ON {terminal}"},
    {View::SystemLog, "HVGK_SYSTEMLOG_QUERY",
     "R.*, U.username FROM HVGK_SYSTEMLOG R LEFT JOIN HVGK_USERINFO U ON U.userid = R.userid"},
    {View::AccessLog, "HVGK_LOG_QUERY",
     "R.*, U.username, U.department, U.employeeno, T.nodename FROM HVGK_LOG R "
     "LEFT JOIN HVGK_USERINFO U ON U.userid = R.userid LEFT JOIN HVGK_TERMINAL T ON {terminal}"},
    {View::AccessLogByPrivilege, "HVGK_LOG_BYPRIV",
     "R.logindex, R.logtime, R.userid, U.employeeno, U.username, U.department, R.nodeid, T.nodename, R.authtype, "
     "R.authresult, R.functionno, PU.privid FROM HVGK_LOG R JOIN HVGK_TERMINAL T ON {terminal} "
     "JOIN HVGK_USERINFO U ON U.userid = R.userid JOIN HVGK_PRIVUSER PU ON PU.userid = U.userid"},
    {View::ServerUsers, "HVGK_TERMINALUSER_QUERY",
     "R.serverid, R.nodeid, R.master, R.reserve, R.saved, U.* "
     "FROM HVGK_TERMINALUSER R JOIN HVGK_USERINFO U ON U.userid = R.userid"},
};

}  // namespace

void ReplaceView(CConnection& connection, DatabaseKind kind, View view) {
    const ViewDefinition& definition = *std::ranges::find(kViews, view, &ViewDefinition::view);
    const std::string_view terminal =
        kind == DatabaseKind::MultiServer ? "T.serverid = R.serverid AND T.nodeid = R.nodeid" : "T.nodeid = R.nodeid";
    connection.Define(fmt::format("DROP VIEW IF EXISTS {}", definition.name));
    connection.Define(fmt::format("CREATE VIEW {} AS SELECT {}", definition.name,
                                  fmt::format(fmt::runtime(definition.select), fmt::arg("terminal", terminal))));
}

}  // namespace gk::db
