#include "console/exports/log_queries.h"

#include "console/shell/dates.h"
#include "console/shell/session/fetch_rows.h"
#include "console/shell/session/server_session.h"
#include "ui/text.h"

namespace gk::console {

std::shared_ptr<sdk::CLoginEventLog> ScopedLoginLog(const Context& context) {
    auto log = context.session.Portiva().get_LoginEventLog();
    const std::int32_t privilege = context.session.LoginPrivilegeId();
    log->put_ListType(HasScope(privilege) ? LoginLogListType::InScope : LoginLogListType::WithTerminal);
    log->put_AdminPrivID(privilege);
    return log;
}

QString LoggedTime(OleDate time, const QString& day, const QString& clock) {
    const DateFields fields = time.Fields();
    return ui::ToQDate(time).toString(day) + QTime(fields.hour, fields.minute, fields.second).toString(clock);
}

std::optional<std::vector<DayLogEntry>> ReadDay(const Context& context, QDate day, SortOrder order) {
    const auto log = ScopedLoginLog(context);
    log->put_SearchType(LoginLogSearch::All);
    log->put_SearchKeyword("");
    log->put_SearchAuthType(0);
    log->put_SearchAuthResult(ResultFilter::Succeeded);
    log->put_SearchFromDate(StartOf(day));
    log->put_SearchToDate(EndOfDay(StartOf(day)));
    log->put_SortKey(LoginLogSortKey::Time);
    log->put_SortType(order);
    const auto entry = [](const sdk::CLoginEventLogList& row) {
        return DayLogEntry{
            .userId = row.get_UserID(), .time = row.get_EventTime(), .functionKey = row.get_FunctionNo()};
    };
    return FetchRows(context.errors, *log, &sdk::CLoginEventLog::get_LoginLogCount,
                     &sdk::CLoginEventLog::GetLoginLogList, entry);
}

}  // namespace gk::console
