#pragma once

#include "console/shared/batch_job.h"
#include "console/shell/context.h"

namespace gk::console {

/// Empties the terminal and has the server write its stored users, settings and timezones into it again, as one
/// request whose progress the server announces. The counts tell how many users it wrote and how many it had to queue.
BatchJob SynchronizeNodeJob(const Context& context, NodeId node);

}  // namespace gk::console
