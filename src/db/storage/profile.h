#pragma once

#include "db/storage/connection.h"
#include "platform/home.h"
#include "platform/settings.h"
#include "protocol/database_kind.h"

namespace gk::db {

/// Where the settings of a home say that its databases are.
struct Profile {
    /// Throws `CSettingsError`.
    explicit Profile(const CHome& home);

    /// What a caller's texts mean. A null one stands for that of `main`.
    DataSource Resolve(const char* name, const char* user, const char* password) const;

    /// The data source of a kind, whichever the installation uses.
    DataSource SourceOf(DatabaseKind wanted) const;

    CSettings settings;
    DatabaseKind kind;
    DataSource file;
    DataSource log;
    DataSource attendance;
    DataSource main;
    Path keyFile;
};

}  // namespace gk::db
