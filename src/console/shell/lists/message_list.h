#pragma once

#include <array>
#include <optional>
#include <vector>

#include "console/shell/context.h"
#include "protocol/message_records.h"
#include "ui/table_model.h"

namespace gk::console {

/// What terminals show on one day.
struct MessageRow {
    using Lines = std::array<QString, std::tuple_size_v<GKCustomMessages>>;

    OleDate targetDate;
    Lines lines;
};

struct MessageListQuery {
    MessageSearch search = MessageSearch::UserId;
    QString keyword;  ///< The user; empty for the messages to everybody.
    MessageSortKey sortKey = MessageSortKey::TargetDate;
    SortOrder sortOrder = SortOrder::Ascending;
};

/// The date and the lines.
ui::TableLayout<MessageRow> MessageColumns(CEdition edition);

/// In the order asked for. Nothing after a failure, which has been reported.
std::optional<std::vector<MessageRow>> LoadMessageList(const Context& context, const MessageListQuery& query);

/// A failure is reported and leaves the list empty.
bool FillMessageList(const Context& context, ui::CTableModel<MessageRow>& list, const MessageListQuery& query);

}  // namespace gk::console
