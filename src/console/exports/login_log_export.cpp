#include "console/exports/login_log_export.h"

#include "console/exports/day_exports.h"
#include "console/exports/log_queries.h"
#include "console/shell/dates.h"
#include "console/shell/session/error_reporter.h"

namespace gk::console {
namespace {

/// The most records that one export reads; the rest of a longer search is told to the operator.
constexpr std::int32_t kRecordWindow = 30'000;

/// Only the users whose IDs begin so have a record: the file keeps six digits of each.
constexpr std::string_view kRecordIdPrefix = "0000000";
constexpr std::size_t kRecordIdDigits = 6;

bool HasRecord(const sdk::CLoginEventLogList& row) {
    const std::int32_t key = row.get_FunctionNo();
    return key == 1 || key == 2;
}

/// "0", six digits of the user, "0", the minute "yyMMddHHmm", the function key in two digits and "0001".
QString Record(const sdk::CLoginEventLogList& row) {
    const std::string id = row.get_UserID();
    return '0' + QString::fromStdString(id.substr(id.size() - kRecordIdDigits)) + '0' +
           LoggedTime(row.get_EventTime(), "yyMMdd", "HHmm") +
           QString("%1").arg(row.get_FunctionNo(), 2, 10, QChar('0')) + "0001\n";
}

/// The successful authentications of the view's search, oldest first, up to the most that one export reads.
void ExportRecords(CExportDlg& dialog, const SearchSettings& search, const QString& path) {
    const Context& context = dialog.GetContext();
    const auto log = ScopedLoginLog(context);
    log->put_SearchType(static_cast<LoginLogSearch>(search.type));
    log->put_SearchKeyword(search.keyword.toStdString());
    log->put_SearchAuthType(0);
    log->put_SearchFromDate(StartOf(search.from));
    log->put_SearchToDate(EndOfDay(StartOf(search.to)));
    log->put_SortKey(LoginLogSortKey::Time);
    log->put_SearchAuthResult(ResultFilter::Succeeded);
    log->put_SortType(SortOrder::Ascending);

    const std::int32_t count = log->get_LoginLogCount();
    if (const ResultCode code = log->get_ErrorCode(); code != kOk) return context.errors.ShowListError(code);
    // The list comes before the file, so that a server that refuses it leaves the old file as it was.
    const std::int32_t read = std::min(count, kRecordWindow);
    if (read > 0) {
        if (const ResultCode code = log->GetLoginLogList(0, read); code != kOk) {
            return context.errors.ShowListError(code);
        }
    }
    const std::unique_ptr<CExportFile> file = dialog.Create(path);
    if (!file) return;

    dialog.SetRange(count);
    if (read > 0) {
        for (const auto& row : *log) {
            if (!HasRecord(row)) continue;
            if (row.get_UserID().starts_with(kRecordIdPrefix)) file->Write(Record(row));
            dialog.Step();
        }
    }
    if (!dialog.Finish(*file) || read == count) return;
    context.messages.Inform(QObject::tr("Only the first %1 of %2 authentication logs have been exported.\n\n"
                                        "Please narrow the date range to export the rest.")
                                .arg(read)
                                .arg(count));
}

ListExport ListFormatOf(CEdition edition) {
    if (edition.ExportsEmployeeNumbers()) return ListExport::LoginLogWithEmployeeNo;
    return edition.ExportsServerNodeNames() ? ListExport::LoginLogMasked : ListExport::LoginLog;
}

}  // namespace

void ExportLoginLog(const Context& context, const ListRows& rows, const SearchSettings& search,
                    const ExportRequest& request, QWidget* parent) {
    const CEdition edition = context.edition;
    const ExportTexts texts{QObject::tr("Log Information"),
                            QObject::tr("Exporting authentication logs to the excel file. ")};
    CExportDlg::Work work;
    if (edition.ExportsLogAsCsv()) {
        work = [&](CExportDlg& dialog) { ExportAttendanceCsv(dialog, request.from, request.to, request.path); };
    } else if (request.editionFormat && edition.ExportsDaybook()) {
        work = [&](CExportDlg& dialog) { ExportDailyText(dialog, request.from, request.to, request.path); };
    } else if (request.editionFormat && edition.ExportsAttendanceData()) {
        work = [&](CExportDlg& dialog) { ExportRecords(dialog, search, request.path); };
    } else {
        return ExportList(context, ListFormatOf(edition), rows, request.path, parent);
    }
    CExportDlg::Run(context, texts, work, parent);
}

}  // namespace gk::console
