#pragma once

#include <optional>

#include "console/shell/context.h"
#include "console/shell/lists/node_list.h"
#include "protocol/auth_type.h"
#include "protocol/result_codes.h"

// Single facts from the server.

namespace gk::console {

/// Reads a terminal's record and state into `row`, whose zones and link stay. A failure changes and shows nothing.
ResultCode GetNodeStatus(const Context& context, NodeId node, NodeRow& row);

/// The same, with a failure reported.
std::optional<NodeRow> ReadNode(const Context& context, NodeId node);

/// Whether the terminal is within the operator's privilege. If not, or after a failure, he has been told.
[[nodiscard]] bool CheckInScope(const Context& context, NodeId node);

/// A failure leaves `type` alone and shows nothing.
ResultCode GetUserAuthType(const Context& context, const QString& userId, AuthType& type);

/// How many users the server holds. Nothing after a failure, which has been reported.
std::optional<int> CountUsers(const Context& context);

/// Says that an operation is given up because something that it needs could not be read.
void ReportFailedRead(const Context& context, ResultCode code);

}  // namespace gk::console
