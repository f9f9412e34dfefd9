#pragma once

#include <optional>

#include "console/shell/context.h"
#include "console/shell/lists/node_list.h"
#include "protocol/auth_type.h"
#include "protocol/result_codes.h"

// Single facts from the server.

namespace gk::console {

/// Reads a terminal's record and state. A failure leaves `row` alone and shows nothing.
ResultCode GetNodeStatus(const Context& context, NodeId node, NodeRow& row);

/// The same, with a failure reported.
std::optional<NodeRow> ReadNode(const Context& context, NodeId node);

/// A failure leaves `type` alone and shows nothing.
ResultCode GetUserAuthType(const Context& context, const QString& userId, AuthType& type);

/// How many users the server holds. Nothing after a failure, which has been reported.
std::optional<int> CountUsers(const Context& context);

}  // namespace gk::console
