#pragma once

#include <cstdint>

#include "db/storage/connection.h"
#include "protocol/database_kind.h"
#include "protocol/option_records.h"

// What an installation puts into an empty database: the oldest layout, taken through the upgrade, so that a new
// database and an upgraded one cannot differ. Each function commits all of its work or none.

namespace gk::db {

struct SchemaOptions {
    DatabaseKind kind = DatabaseKind::File;
    std::int32_t version = kSchemaVersion;  ///< A multi-server database exists only at the current one.
    std::int32_t servers = 1;               ///< Multi-server: how many get a row and terminal slots.
};

/// Whether the database has been set up.
bool HasSchema(CConnection& connection);

/// Tables, views, empty terminal slots and options that are fit for a first run.
void CreateSchema(CConnection& connection, const SchemaOptions& options);

/// The access log alone.
void CreateLogSchema(CConnection& connection);

}  // namespace gk::db
