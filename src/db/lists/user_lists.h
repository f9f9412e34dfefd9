#pragma once

#include "db/lists/list_engine.h"
#include "protocol/user_lists.h"

namespace gk::db {

// The four families of user lists. The query may be null, and must outlive the planner.
Planner UserList(const GKDB_USERQUERY* query);
Planner UserListENT(const GKDB_USERQUERY* query);
Planner ScopedUserList(const GKDB_USERQUERY* query);
Planner ScopedUserListENT(const GKDB_USERQUERY* query);

}  // namespace gk::db
