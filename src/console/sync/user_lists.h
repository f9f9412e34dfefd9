#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "console/shell/context.h"
#include "protocol/terminal_model.h"
#include "ui/table_model.h"

namespace gk::console {

/// A user on one side of a comparison.
struct SyncUserRow {
    QString id;
    std::int32_t group = 0;
    bool marked = false;  ///< On this side only.
};

/// The users that the server has the terminal store, ascending by ID. Registered links are left out: the terminal
/// never holds those, so they would differ for ever. Nothing after a failure, which has been reported.
std::optional<std::vector<SyncUserRow>> LoadServerUsers(const Context& context, NodeId node);

/// The users that the terminal reports, in its order. Nothing after a failure, which has been reported.
std::optional<std::vector<SyncUserRow>> LoadTerminalUsers(const Context& context, NodeId node);

/// Sorts the terminal's users and marks on both sides the users that the other side lacks.
void MarkDifferences(std::vector<SyncUserRow>& server, std::vector<SyncUserRow>& terminal);

/// The users to synchronise: the server's marked ones, then the terminal's that are not among them yet.
QStringList MarkedIds(const std::vector<SyncUserRow>& server, const std::vector<SyncUserRow>& terminal);

struct SyncTally {
    int succeeded = 0;
    int failed = 0;
    bool stopped = false;  ///< By a locked terminal, which has been reported.
};

/// Brings the terminal into line with the server for each user in turn: a user whom the server has it store is sent
/// again, any other is deleted from it. A terminal that another console has locked ends the run. `step` follows each
/// user.
SyncTally SynchronizeUsers(const Context& context, NodeId node, const QStringList& ids,
                           const std::function<void(const SyncTally&)>& step = {});

}  // namespace gk::console
