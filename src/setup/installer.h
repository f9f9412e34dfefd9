#pragma once

#include <vector>

#include "db/storage/schema.h"
#include "platform/home.h"

// Nothing that exists is ever changed, so all of this can be run again. Failures are thrown, with a text for the
// administrator.

namespace gk::setup {

/// Creates whichever is missing of the home, its settings, the key and the two file databases, and returns their paths.
/// A lost key is not replaced while the database holds passwords that were sealed under it.
std::vector<Path> Install(const CHome& home);

/// Creates the schema in a database that has none, and says whether it did. A SQLite file is created too.
bool InstallSchema(const db::DataSource& source, const db::SchemaOptions& options);

}  // namespace gk::setup
