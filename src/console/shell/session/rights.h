#pragma once

#include "console/shell/context.h"
#include "protocol/access_rights.h"

namespace gk::console {

/// Whether the operator is the super manager or holds the right. If not, he has been told which right he lacks.
[[nodiscard]] bool CheckPrivilege(const Context& context, Area area, Right right);

}  // namespace gk::console
