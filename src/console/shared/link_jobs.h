#pragma once

#include <functional>
#include <vector>

#include "console/shared/batch_job.h"
#include "console/shell/context.h"
#include "console/shell/lists/node_list.h"
#include "console/shell/lists/user_list_loader.h"

namespace gk::console {

/// Who decides about a user at a terminal.
enum class LinkKind {
    Added,  ///< The server.
    Saved,  ///< The terminal, which stores him. Only such a user can be its master.
};

/// Whether a user of this privilege, whose validity may not have begun yet, can be a terminal's master. If not, the
/// operator has been told.
[[nodiscard]] bool CheckMayBeMaster(const Context& context, std::int32_t privilege, bool reserved);

/// A phase of a job that changes links one by one: a failure that may pass is tried again, and a job of one item
/// that fails is abandoned.
BatchPhase LinkChangePhase(const QString& status, const QString& failure,
                           std::function<BatchReply(const BatchItem&)> call);
QString RemoveLinkFailure();
QString AddLinkFailure();
QString MasterLinkFailure();

/// Stops at the first user for whom the terminal has no room.
BatchJob AddUsersToNode2(const Context& context, NodeId node, const std::vector<UserRow>& users, LinkKind kind);
/// A full terminal is one failed item.
BatchJob AddUserToNodes2(const Context& context, const QString& user, const std::vector<NodeRow>& nodes, LinkKind kind);

}  // namespace gk::console
