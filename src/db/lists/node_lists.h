#pragma once

#include "db/lists/list_engine.h"
#include "protocol/node_lists.h"

namespace gk::db {

// The four families of terminal lists. The query may be null, and must outlive the planner.
Planner NodeList(const GKDB_NODEQUERY* query);
Planner NodeListENT(const GKDB_NODEQUERY* query);
Planner ScopedNodeList(const GKDB_NODEQUERY* query);
Planner ScopedNodeListENT(const GKDB_NODEQUERY* query);

}  // namespace gk::db
