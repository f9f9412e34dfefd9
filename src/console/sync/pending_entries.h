#pragma once

#include <optional>
#include <vector>

#include "console/shell/context.h"
#include "platform/ole_date.h"
#include "protocol/terminal_model.h"
#include "ui/client/node_status.h"
#include "ui/table_model.h"

namespace gk::console {

/// A user whose download to a terminal, or removal from it, failed and waits in the server's queue.
struct PendingRow {
    NodeId node = 0;
    QString userId;
    OleDate time;
    ui::NodeState state;
    std::uint32_t hardwareId = 0;
    bool checked = false;
};

/// "Terminal ID", "User ID", "Time" and "Terminal Status"; the first with a box when `withBox`.
ui::TableLayout<PendingRow> PendingColumns(CEdition edition, bool withBox);

/// Newest first: those of one terminal, or of all. Nothing after a failure, which has been reported.
std::optional<std::vector<PendingRow>> LoadPending(const Context& context, std::optional<NodeId> node);

}  // namespace gk::console
