#pragma once

#include <array>

#include "console/shell/context.h"
#include "protocol/message_records.h"
#include "ui/table_model.h"

namespace gk::console {

/// What terminals show on one day.
struct MessageRow {
    OleDate targetDate;
    std::array<QString, std::tuple_size_v<GKCustomMessages>> lines;
};

struct MessageListQuery {
    MessageSearch search = MessageSearch::UserId;
    QString keyword;  ///< The user; empty for the messages to everybody.
    MessageSortKey sortKey = MessageSortKey::TargetDate;
    SortOrder sortOrder = SortOrder::Ascending;
};

/// The date and the lines.
ui::TableLayout<MessageRow> MessageColumns(CEdition edition);

/// A failure is reported and leaves the list empty.
bool FillMessageList(const Context& context, ui::CTableModel<MessageRow>& list, const MessageListQuery& query);

}  // namespace gk::console
