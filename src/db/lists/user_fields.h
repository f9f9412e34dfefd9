#pragma once

#include "db/core/fields.h"

namespace gk::db {

/// The fields of `GKDB_USERINFO` that an update writes: all but the id and the zone.
const Fields& UserDataFields();

}  // namespace gk::db
