#pragma once

#include <vector>

#include "console/shared/batch_job.h"
#include "console/shell/context.h"
#include "console/shell/lists/user_list_loader.h"

namespace gk::console {

/// Gives each user his chosen timezone code at the terminal. Code 0 stands for the user's own timezone, which is sent
/// with the mark that it is his default. A failure is only counted.
BatchJob NodeUserTimezonesJob(const Context& context, NodeId node, const std::vector<UserRow>& links);

/// "User Timezone" for the users of one terminal, reserved users left out.
void RunNodeUserTimezoneDlg(const Context& context, NodeId node, QWidget* parent);

}  // namespace gk::console
