#pragma once

#include <cstdint>

#include "db/storage/connection.h"
#include "protocol/database_kind.h"
#include "protocol/option_records.h"

// Whatever exists already is passed over, so an upgrade that an older release left half done can be run again. Any
// other failure is thrown. Nothing is committed here.

namespace gk::db {

/// Takes the schema from one version to a later one. The caller stores the new version.
void UpgradeSchema(CConnection& connection, DatabaseKind kind, std::int32_t from, std::int32_t to = kSchemaVersion);

/// The same for the separate log database, which has no version of its own and goes by that of the main one.
void UpgradeLogSchema(CConnection& connection, std::int32_t mainVersion);

}  // namespace gk::db
