#pragma once

#include "platform/settings.h"
#include "testkit/base/temp_home.h"

namespace gk::testkit {

/// A temporary home as GKSetup leaves it, which is made the home of this process. The database module takes it up once
/// every connection to an earlier one is closed.
class CInstalledHome : public CTempHome {
public:
    /// When `settings` choose a SQL Server kind, its data source gets the schema too: with room for two servers in the
    /// multi-server one. Without such a setting the data source is a SQLite file in the home, which gives a kind's
    /// policy without a database server; `CPostgresCluster::Settings` gives the real thing.
    explicit CInstalledHome(const CSettings& settings = {});
};

}  // namespace gk::testkit
