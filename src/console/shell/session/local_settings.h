#pragma once

#include "protocol/database_kind.h"

namespace gk::console {

/// The values in the home's settings that only the console has. `CServerSession` holds those of the connection, and
/// saves both.
struct LocalSettings {
    int logRange = 0;         ///< Days that a log search covers at first.
    int logMaxCount = 0;      ///< The most rows that a log search lists.
    bool autoUserId = false;  ///< Whether a new user is offered the next free ID.
    bool gateControl = false;
    DatabaseKind database = DatabaseKind::File;  ///< Never written.

    static LocalSettings Load(const CSettings& settings);
    void StoreIn(CSettings& settings) const;
};

}  // namespace gk::console
