#pragma once

#include <functional>
#include <vector>

#include "console/shared/batch_job.h"
#include "console/shell/context.h"
#include "console/shell/lists/user_list_loader.h"

namespace gk::console {

/// Deletes the users, the last one first, and tells of each who is gone. Where the edition wants it, the server
/// identifies no fingers while the job runs.
BatchJob DeleteUsers(const Context& context, const std::vector<UserRow>& users,
                     const std::function<void(const QString& userId)>& deleted);

}  // namespace gk::console
