#pragma once

#include <string_view>

#include "db/storage/connection.h"
#include "platform/home.h"
#include "platform/settings.h"
#include "protocol/database_kind.h"

namespace gk::db {

/// Where the settings of a home say that its databases are.
struct Profile {
    /// Throws `CSettingsError`.
    explicit Profile(const CHome& home);

    /// What a caller's texts mean. An empty one stands for that of `main`.
    DataSource Resolve(std::string_view name, std::string_view user, std::string_view password) const;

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
