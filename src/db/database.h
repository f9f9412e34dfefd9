#pragma once

// GKDBSvr keeps every record of the system in a relational database, through ODBC. What holds for all its functions:
//
// Results. A handle that is not open gives `GKDBSVR_ERR_INVALID_DBHANDLE`, a refused argument
// `GKDBSVR_ERR_INVALID_PARAM`, a missing record `GKDBSVR_ERR_NODATA_QUERIED` or `GKDBSVR_ERR_NODATA_UPDATED`, a taken
// key `GKDBSVR_ERR_DATA_DUPLICATED`. Deleting what is not there succeeds. `error` may always be null. After
// `GKDBSVR_ERR_CONNECTION_LOST` the handle reconnects by itself, but the failed statement is not repeated.
//
// Transactions. A writer ends with `commit`: `kCommit` commits everything that the thread has pending on the handle, or
// rolls it back when the call fails; `kLeaveOpen` leaves that to `GKDB_EndTransaction`. A failed commit gives
// `GKDBSVR_ERR_SQLENDTRAN`. A transaction belongs to the thread that first wrote. Until that thread ends it, every
// other writer of the same database waits, on whatever handle, so keep it short. A writer that would wait for its own
// thread, or for more than a minute, gives `GKDBSVR_ERR_SQL_SERIALIZE_FAILURE`.
//
// Threads. The module starts none. Calls on one handle run one after another; readers on different handles wait neither
// for each other nor for a writer. A reader sees what is pending on its own handle.
//
// User ids have exactly the configured length and compare without regard to case.
//
// Lists. `Open` checks the query and counts the rows, if asked to. `Get...List` then copies up to `max` rows after the
// first `start`, as they are at that moment, and says in `fetched` how many; `max` must not be 0. Any `Close` frees any
// list. `Get...ListEx` does all three. A null query selects every row; `count` and `fetched` may be null. Rows are
// written whole, with zeros where they have no value, and need no alignment.
//
// The functions that end in ENT serve the multi-server schema, in which a terminal is known by its server and its
// number.

#include "db/api/connections.h"  // IWYU pragma: export
#include "db/api/groups.h"       // IWYU pragma: export
#include "db/api/links.h"        // IWYU pragma: export
#include "db/api/logs.h"         // IWYU pragma: export
#include "db/api/messages.h"     // IWYU pragma: export
#include "db/api/nodes.h"        // IWYU pragma: export
#include "db/api/options.h"      // IWYU pragma: export
#include "db/api/privileges.h"   // IWYU pragma: export
#include "db/api/servers.h"      // IWYU pragma: export
#include "db/api/users.h"        // IWYU pragma: export
#include "db/api/zones.h"        // IWYU pragma: export
