#pragma once

#include <cstdint>

#include "db/lists/list_engine.h"
#include "protocol/login_log_records.h"
#include "protocol/system_log_records.h"

namespace gk::db {

/// From this version of the schema on, an access event has the server's time and a mark.
inline constexpr std::int32_t kFirstVersionWithMarks = 2;

// The query may be null, and must outlive the planner.
Planner SystemLogList(const GKDB_SYSLOGQUERY* query);
Planner SystemLogListENT(const GKDB_SYSLOGQUERY* query);

/// Changes the query's list type when it serves another.
Planner LoginLogList(GKDB_LOGINLOGQUERY* query, std::uint32_t privid);
Planner LoginLogListENT(const GKDB_LOGINLOGQUERY* query);

}  // namespace gk::db
