#pragma once

#include <vector>

#include "console/shell/context.h"
#include "console/shell/lists/user_list_loader.h"
#include "protocol/terminal_model.h"

namespace gk::console {

// The rules for the users that a terminal stores, wherever they are chosen: when a terminal is enrolled, in its
// picker and when its properties are saved.

/// Whoever could join a terminal's lists: every user of the operator's scope whose validity has not ended, less the
/// `excluded`, as candidates, who are no one's master yet. A terminal without a sensor is offered only those who have
/// something besides fingerprints.
std::optional<std::vector<UserRow>> LoadLinkCandidates(const Context& context, bool takesFingerprints,
                                                       QSet<QString> excluded = {});

/// Whether a terminal of the model has room for that many. If not, the operator has been told.
[[nodiscard]] bool CheckStoredCapacity(const Context& context, CTerminalModel model, std::size_t count);

/// Whether there is a master among them and each master may be one. A user counts as reserved as his row shows it: a
/// link that the server still holds reserved, or a candidate whose validity has not begun. If not, the operator has
/// been told.
[[nodiscard]] bool CheckStoredMasters(const Context& context, const std::vector<UserRow>& stored);

}  // namespace gk::console
