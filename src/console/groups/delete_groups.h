#pragma once

#include <functional>

#include <QVariantList>

#include "console/shared/batch_job.h"
#include "console/shell/context.h"

namespace gk::console {

/// Deletes the groups, the last one first, and tells of each that is gone. A group that still has users is deleted
/// only after a yes, and its users are then in no group. The user view, if there is one, is loaded again at the end.
BatchJob DeleteGroups(const Context& context, const QVariantList& ids,
                      const std::function<void(std::int32_t group)>& deleted);

}  // namespace gk::console
