#pragma once

#include <span>
#include <string>
#include <vector>

#include "protocol/terminal_model.h"
#include "sdk/ent/engine/shared_database.h"
#include "sdk/ent/events.h"

// A change that cannot reach a terminal now is noted in the database's synchronisation queue, from which the terminal's
// server catches up.

namespace gk::sdk {

/// A user on a terminal.
struct Assignment {
    ServerId server = 0;
    NodeId node = 0;
    std::string userId;
};

using Assignments = std::vector<Assignment>;

ResultCode FindAssignmentsOfUser(const CSharedDatabase& database, std::string_view userId, Assignments& found);
ResultCode FindAssignmentsOfGroup(const CSharedDatabase& database, std::int32_t group, Assignments& found);
ResultCode FindAssignmentsOfNode(const CSharedDatabase& database, ServerId server, NodeId node, Assignments& found);

/// Queues those of that server, and ends the transaction. One that is queued already keeps its place.
ResultCode QueueFor(const CSharedDatabase& database, ServerId server, std::span<const Assignment> assignments);

}  // namespace gk::sdk
