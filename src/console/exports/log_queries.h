#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDate>

#include "console/shell/context.h"
#include "sdk/login_event_log.h"

namespace gk::console {

/// A fresh authentication-log object that lists what the operator's scope lets him see, as his view does.
std::shared_ptr<sdk::CLoginEventLog> ScopedLoginLog(const Context& context);

/// A successful authentication, as the exports by day take it.
struct DayLogEntry {
    std::string userId;
    OleDate time;
    std::int32_t functionKey = 0;
};

/// A logged time as the terminal wrote it: `day` formats its date and `clock` its time of day. Even a time in the hour
/// that daylight saving skips stays as it was logged, which a local `QDateTime` would move on by the hour.
QString LoggedTime(OleDate time, const QString& day, const QString& clock);

/// The successful authentications of one day, in the order asked. Nothing after a failure, which has been reported.
std::optional<std::vector<DayLogEntry>> ReadDay(const Context& context, QDate day, SortOrder order);

}  // namespace gk::console
