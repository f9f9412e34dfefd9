#include "console/logs/sys_event_view.h"

#include "console/exports/list_export.h"
#include "console/logs/event_texts.h"
#include "console/logs/sys_info_sheet.h"
#include "console/shell/session/server_session.h"
#include "ui/client/display_texts.h"
#include "ui/icons.h"

namespace gk::console {
namespace {

using Row = SysEventRow;

Row ToRow(const sdk::CSystemEventLogList& event) {
    return {.id = event.get_index(),
            .time = event.get_EventTime(),
            .category = event.get_Category(),
            .userId = event.get_UserID(),
            .userName = ui::ToQString(event.get_UserName()),
            .source = event.get_Source(),
            .action = event.get_Action(),
            .result = event.get_Result()};
}

QIcon IconOf(const Row& row) {
    switch (row.category) {
        case SystemCategory::User: return ui::OwnIcon("user");
        case SystemCategory::Terminal: return ui::OwnIcon("terminal-standard");
        case SystemCategory::System: return ui::ProductIcon(ui::Product::Server);
        default: return {};
    }
}

/// The event, and the terminal that it concerns when there is one.
QString TypeText(const Row& row) {
    QString event = GetEventText(row.action);
    if (row.source == 0) return event;
    return QString("%1 / %2: %3").arg(event, QObject::tr("Terminal ID")).arg(row.source);
}

ui::TableLayout<Row> Columns(CEdition edition) {
    const auto time = [edition](const Row& row) { return ui::FormatDateTime(row.time, edition); };
    const auto seconds = [](const Row& row) { return (row.time - OleDate()).count(); };
    const auto user = [edition](const Row& row) { return ui::MaskedUserId(row.userId, edition); };
    const auto result = [](const Row& row) { return ui::GetAuthResultTextWithCode(row.result, ui::Product::Console); };
    return {.id = &Row::id,
            .columns = {{.title = QObject::tr("Time"), .width = 150, .text = time, .number = seconds, .icon = IconOf},
                        {.title = QObject::tr("Admin. ID"), .width = 100, .text = user},
                        {.title = QObject::tr("Admin. Name"), .width = 100, .text = &Row::userName},
                        {.title = QObject::tr("Type"), .width = 200, .text = TypeText},
                        {.title = QObject::tr("Result"), .width = 70, .text = result}}};
}

}  // namespace

CSysEventView::CSysEventView(const Context& context)
    : CLogView(context, ViewId::SystemLog, Right::SystemLog, Columns(context.edition)) {}

ViewOperations CSysEventView::Operations() {
    const auto search = [this] {
        if (const auto settings = CSysLogSearchDlg(m_context, window()).Ask(m_search)) Search(*settings);
    };
    const auto userId = [this](int row) { return Model().At(row).userId; };
    return {.search = search,
            .properties = [this](const QVariant& id) { CSysInfoSheet::Show(m_context, id.toInt(), window()); },
            .exportList =
                [this, userId](const ExportRequest& request) {
                    ExportList(m_context, ListExport::SystemLog, {Model(), userId}, request.path, window());
                }};
}

void CSysEventView::Load() {
    const auto log = m_context.session.Portiva().get_SystemEventLog();
    log->put_ListType(0);
    log->put_SearchType(0);
    log->put_SearchCategory(static_cast<SystemCategory>(m_search.type));
    log->put_SearchResult(m_search.result);
    log->put_SortKey(SystemLogSortKey::Time);
    log->put_SortType(SortOrder::Descending);
    LoadFrom(*log, &sdk::CSystemEventLog::get_SystemLogCount, &sdk::CSystemEventLog::GetSystemLogList, ToRow);
}

}  // namespace gk::console
