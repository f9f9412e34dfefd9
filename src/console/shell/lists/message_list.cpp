#include "console/shell/lists/message_list.h"

#include "console/shell/session/fetch_rows.h"
#include "console/shell/session/server_session.h"
#include "ui/text.h"

namespace gk::console {
namespace {

MessageRow ToRow(const sdk::CMessageList& row) {
    return {.targetDate = row.get_TargetDate(),
            .lines = {ui::ToQString(row.get_MessageLine1()), ui::ToQString(row.get_MessageLine2()),
                      ui::ToQString(row.get_MessageLine3()), ui::ToQString(row.get_MessageLine4()),
                      ui::ToQString(row.get_MessageLine5())}};
}

}  // namespace

ui::TableLayout<MessageRow> MessageColumns(CEdition edition) {
    const auto day = [](const MessageRow& row) { return ui::ToQDate(row.targetDate); };
    ui::TableLayout<MessageRow> layout{
        .id = day,
        .columns = {{.title = QObject::tr("Target Date"),
                     .text = [edition](const MessageRow& row) { return ui::FormatDate(row.targetDate, edition); },
                     .number = [day](const MessageRow& row) { return day(row).toJulianDay(); }}}};
    for (std::size_t line = 0; line < std::tuple_size_v<GKCustomMessages>; ++line) {
        layout.columns.push_back({.title = line == 0 ? QObject::tr("Message") : QString(),
                                  .text = [line](const MessageRow& row) { return row.lines[line]; }});
    }
    return layout;
}

std::optional<std::vector<MessageRow>> LoadMessageList(const Context& context, const MessageListQuery& query) {
    const auto messages = context.session.Portiva().get_MessageInfo();
    messages->put_SearchType(query.search);
    messages->put_SearchKeyword(query.keyword.toStdString());
    messages->put_SortKey(query.sortKey);
    messages->put_SortType(query.sortOrder);
    return FetchRows(context.errors, *messages, &sdk::CMessageInfo::get_MessageCount,
                     &sdk::CMessageInfo::GetMessageList, ToRow);
}

bool FillMessageList(const Context& context, ui::CTableModel<MessageRow>& list, const MessageListQuery& query) {
    list.Clear();
    auto rows = LoadMessageList(context, query);
    if (rows) list.Assign(std::move(*rows));
    return rows.has_value();
}

}  // namespace gk::console
