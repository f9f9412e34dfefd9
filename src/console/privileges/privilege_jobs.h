#pragma once

#include <vector>

#include "console/shared/batch_job.h"
#include "console/shared/change_list.h"
#include "console/shell/context.h"
#include "console/shell/lists/node_list.h"
#include "console/shell/lists/user_list_loader.h"

namespace gk::console {

/// Gives a new privilege its scope: the terminals, then the users. Each of the two is counted on its own.
BatchJob AddPrivNodesUsers(const Context& context, std::int32_t privilege, const std::vector<NodeRow>& nodes,
                           const std::vector<UserRow>& users);

/// Takes the removed users out of the privilege's scope, then puts the added ones in.
BatchJob ChangePrivUsers(const Context& context, std::int32_t privilege, const ChangeList<UserRow>& changes);

/// The same for its terminals.
BatchJob ChangePrivNodes(const Context& context, std::int32_t privilege, const ChangeList<NodeRow>& changes);

}  // namespace gk::console
