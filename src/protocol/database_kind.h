#pragma once

#include "protocol/edition.h"

namespace gk::inline protocol {

/// Decides policy, such as whether there are backups. The SQL dialect is a matter of the driver. The values are those
/// of `GK_DB_CASE`.
enum class DatabaseKind { File = 0, SqlServer = 1, MultiServer = 2 };

inline DatabaseKind DatabaseKindOf(const CSettings& settings) {
    const auto chosen = static_cast<DatabaseKind>(settings.Get(GK_DB_CASE));
    if (chosen == DatabaseKind::SqlServer || CEdition(settings).AlwaysUsesSqlServer()) return DatabaseKind::SqlServer;
    return chosen == DatabaseKind::MultiServer ? chosen : DatabaseKind::File;
}

}  // namespace gk::inline protocol
