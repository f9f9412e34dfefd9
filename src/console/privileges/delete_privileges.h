#pragma once

#include <functional>

#include <QVariantList>

#include "console/shared/batch_job.h"
#include "console/shell/context.h"

namespace gk::console {

/// Deletes the privileges, the last one first, and tells of each that is gone. A privilege that still has members or
/// terminals is deleted with them only after a yes.
BatchJob DeletePrivileges(const Context& context, const QVariantList& ids,
                          const std::function<void(std::int32_t privilege)>& deleted);

}  // namespace gk::console
