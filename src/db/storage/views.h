#pragma once

#include "db/storage/connection.h"
#include "protocol/database_kind.h"

namespace gk::db {

enum class View {
    TerminalLinks,
    TerminalLinksWithModel,
    UserLinks,
    SyncQueue,
    SystemLog,
    AccessLog,
    AccessLogByPrivilege,
    ServerUsers,
};

/// Creates the view, in place of any that has its name.
void ReplaceView(CConnection& connection, DatabaseKind kind, View view);

}  // namespace gk::db
