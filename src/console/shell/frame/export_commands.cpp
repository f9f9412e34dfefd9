#include "console/shell/forms/save_file.h"
#include "console/shell/frame/command_handlers.h"
#include "console/shell/frame/screens.h"
#include "console/shell/frame/views.h"
#include "ui/text.h"

namespace gk::console {
namespace {

FileKind ExcelFile() {
    return {.filter = QObject::tr("Microsoft Excel File (*.xls)"), .extension = "xls"};
}

FileKind EditionFile(const Context& context) {
    if (context.edition.ExportsDaybook()) return {.filter = QObject::tr("Text File (*.txt)"), .extension = "txt"};
    return {.filter = QObject::tr("data File (*.dat)"),
            .extension = "dat",
            .name = "pd" + ui::ToQDate(context.clock.LocalNow()).toString("yyMMdd")};
}

void Export(const Invocation& call, const FileKind& kind, ExportRequest request) {
    const ViewOperations operations = call.context.views.Current()->Operations();
    request.from = call.shownSearch.from;
    request.to = call.shownSearch.to;
    request.path = ChooseSavePath(call.window, kind);
    if (!request.path.isEmpty()) operations.exportList(request);
}

}  // namespace

void OnExportExcel(const Invocation& call) {
    const bool csv = call.context.edition.ExportsLogAsCsv() && call.context.views.CurrentId() == ViewId::LoginLog;
    Export(call, csv ? FileKind{.filter = QObject::tr("CSV File (*.csv)"), .extension = "csv"} : ExcelFile(), {});
}

void OnExportOem(const Invocation& call) {
    Export(call, EditionFile(call.context), {.editionFormat = true});
}

void OnUserNodeExport(const Invocation& call) {
    FileKind kind = ExcelFile();
    kind.onlyExtension = true;
    const QString path = ChooseSavePath(call.window, kind);
    if (!path.isEmpty()) call.screens.exportUserNodes(call, path);
}

}  // namespace gk::console
