#pragma once

#include <vector>

#include "console/shared/batch_job.h"
#include "console/shared/change_list.h"
#include "console/shell/context.h"
#include "console/shell/lists/user_list_loader.h"

namespace gk::console {

/// Not a group: its users are those without one.
constexpr std::int32_t kNoGroup = 0;

/// Puts the users of a new group into it, one by one. The user view's rows follow.
BatchJob SetUsersGroup(const Context& context, std::int32_t group, const std::vector<UserRow>& users);

/// Takes the removed members out of the group, into none, and then puts the added ones in.
BatchJob ChangeGroupUsers(const Context& context, std::int32_t group, const ChangeList<UserRow>& changes);

}  // namespace gk::console
