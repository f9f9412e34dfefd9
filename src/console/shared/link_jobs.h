#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "console/shared/batch_job.h"
#include "console/shared/change_list.h"
#include "console/shell/context.h"
#include "console/shell/lists/node_list.h"
#include "console/shell/lists/user_list_loader.h"

namespace gk::console {

/// Who decides about a user at a terminal.
enum class LinkKind {
    Added,  ///< The server.
    Saved,  ///< The terminal, which stores him. Only such a user can be its master.
};

/// Which end of a user's links to terminals a screen holds fixed, and so what differs between the two ways of saving
/// the same links.
enum class LinkSide {
    /// A terminal's users. Master marks follow the additions, all revocations before all grants. A full terminal
    /// stops the whole job, as no later user fits it either.
    Terminal,
    /// A user's terminals. Master changes precede the additions. A full terminal is the failure of that terminal
    /// alone, as the others may still have room.
    User,
};

/// The status line of a job that links on this side in this way.
QString LinkStatus(LinkSide side, LinkKind kind);

/// What the job that saves one of the two lists of a sheet needs to know of the other list, as its items name them.
struct LinkLookups {
    /// Whether a terminal stored the user until this edit: an addition to the registered list converts that link.
    std::function<bool(const BatchItem&)> wasStored;
    /// Whether the registered list holds the item as the operator left it: a removal from the stored list then sends
    /// nothing, as the registered list's job, which runs first, has converted that link.
    std::function<bool(const BatchItem&)> nowRegistered;
};

/// The job that saves the changes of one list of a sheet: removals, master changes and additions, in the side's
/// order. On the registered list a changed item loses its master mark.
BatchJob LinkChangesJob(const Context& context, LinkSide side, LinkKind kind, const ChangeList<BatchItem>& changes,
                        const LinkLookups& lookups);

/// The changes of a list of rows as the items of their links, in the same order.
template <class Row>
ChangeList<BatchItem> LinkItems(const ChangeList<Row>& changes, const std::function<BatchItem(const Row&)>& item) {
    ChangeList<BatchItem> items;
    for (const auto& [rows, into] :
         {std::pair(&changes.removed, &items.removed), std::pair(&changes.changed, &items.changed),
          std::pair(&changes.added, &items.added)}) {
        std::ranges::transform(*rows, std::back_inserter(*into), item);
    }
    return items;
}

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
