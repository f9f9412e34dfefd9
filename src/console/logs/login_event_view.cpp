#include "console/logs/login_event_view.h"

#include "console/exports/login_log_export.h"
#include "console/logs/login_info_sheet.h"
#include "console/shell/display_texts.h"
#include "console/shell/session/server_session.h"
#include "platform/text.h"
#include "ui/client/display_texts.h"
#include "ui/icons.h"

namespace gk::console {
namespace {

using Row = LoginEventRow;

/// The terminal counts half hours, from 0 for the first.
constexpr std::int64_t kMinutesPerStep = 30;

Row ToRow(const sdk::CLoginEventLogList& event) {
    return {.id = event.get_index(),
            .time = event.get_EventTime(),
            .userId = event.get_UserID(),
            .userName = ui::ToQString(event.get_UserName()),
            .department = ui::ToQString(event.get_Department()),
            .node = event.get_NodeID(),
            .nodeName = ui::ToQString(event.get_NodeName()),
            .authType = event.get_AuthType(),
            .result = event.get_AuthResult(),
            .functionKey = event.get_FunctionNo(),
            .minutes = kMinutesPerStep * LeadingNumber(event.get_Reserved()) + kMinutesPerStep};
}

QIcon IconOf(const Row& row) {
    return ui::MarkIcon(ui::IsAuthSuccess(row.result) ? ui::Mark::Good : ui::Mark::Error);
}

ui::TableLayout<Row> Columns(CEdition edition) {
    const auto time = [edition](const Row& row) { return ui::FormatDateTime(row.time, edition); };
    const auto seconds = [](const Row& row) { return (row.time - OleDate()).count(); };
    const auto user = [edition](const Row& row) { return ui::LoggedUserId(row.userId, edition); };
    const auto type = [](const Row& row) { return ui::GetAuthTypeText(row.authType, ui::Product::Console); };
    const auto result = [](const Row& row) { return ui::GetAuthResultText(row.result, ui::Product::Console); };
    const auto key = [](const Row& row) { return GetFunctionKeyText(row.functionKey); };

    // Narrow enough for the whole row to fit beside the panes at the window's first size.
    std::vector<ui::Column<Row>> columns = {
        {.title = QObject::tr("Time"), .width = 140, .text = time, .number = seconds, .icon = IconOf},
        {.title = QObject::tr("User ID"), .width = 60, .text = user},
        {.title = QObject::tr("User Name"), .width = 100, .text = &Row::userName},
        {.title = QObject::tr("Department"), .width = 80, .text = &Row::department},
        {.title = QObject::tr("Terminal ID"), .width = 65, .number = &Row::node},
        {.title = QObject::tr("Terminal Name"), .width = 95, .text = &Row::nodeName},
        {.title = QObject::tr("Authenticate Type"), .width = 110, .text = type},
        // Wide enough for the refusals that doors report most, "Access denied" and "Pass back denied".
        {.title = QObject::tr("Result"), .width = 100, .text = result},
        {.title = QObject::tr("Function Key"), .width = 50, .text = key, .number = &Row::functionKey},
    };
    if (edition.ShowsLoggedMinutes()) {
        columns.push_back({.title = QObject::tr("Minute"), .width = 50, .number = &Row::minutes});
    }
    return {.id = &Row::id, .columns = std::move(columns)};
}

}  // namespace

CLoginEventView::CLoginEventView(const Context& context)
    : CLogView(context, ViewId::LoginLog, Right::LoginLog, Columns(context.edition)) {}

ViewOperations CLoginEventView::Operations() {
    const auto search = [this] {
        if (const auto settings = CLoginLogSearchDlg(m_context, window()).Ask(m_search)) Search(*settings);
    };
    return {.search = search,
            .properties = [this](const QVariant& id) { CLoginInfoSheet::Show(m_context, id.toInt(), window()); },
            .exportList =
                [this](const ExportRequest& request) {
                    const ListRows rows{Model(), [this](int row) { return Model().At(row).userId; },
                                        [this](int row) { return Model().At(row).node; }};
                    ExportLoginLog(m_context, rows, m_search, request, window());
                }};
}

void CLoginEventView::Load() {
    const auto log = m_context.session.Portiva().get_LoginEventLog();
    const std::int32_t privilege = m_context.session.LoginPrivilegeId();
    if (m_context.edition.ShowsLoggedMinutes()) {
        log->put_ListType(LoginLogListType::WithReserved);
        log->put_AdminPrivID(kAdminPrivilege);
    } else {
        log->put_ListType(HasScope(privilege) ? LoginLogListType::InScope : LoginLogListType::WithTerminal);
        log->put_AdminPrivID(privilege);
    }
    log->put_SearchType(static_cast<LoginLogSearch>(m_search.type));
    log->put_SearchAuthResult(m_search.result);
    log->put_SortKey(LoginLogSortKey::Time);
    log->put_SortType(SortOrder::Descending);
    LoadFrom(*log, &sdk::CLoginEventLog::get_LoginLogCount, &sdk::CLoginEventLog::GetLoginLogList, ToRow);
}

}  // namespace gk::console
