#include "console/exports/list_export.h"

#include <vector>

#include "console/exports/export_dlg.h"
#include "console/exports/server_lookups.h"

namespace gk::console {
namespace {

enum class FieldKind {
    Cell,        ///< The view's text, cleaned: someone typed it.
    FixedCell,   ///< The view's text as it stands: a number, a time or one of the console's own texts.
    UserId,      ///< The row's real user ID, with an apostrophe in front; "****" where the edition hides IDs.
    NodeName,    ///< The server's name of the row's terminal.
    EmployeeNo,  ///< The server's employee number of the row's user.
};

struct Field {
    FieldKind kind;
    int column = 0;
};

/// One line is the prefix, the fields with a TAB between each two, and the suffix.
struct ListFormat {
    ListExport id;
    const char* caption;
    const char* message;
    const char* title;
    const char* header;
    std::vector<Field> fields;
    const char* prefix;
    const char* suffix;
};

using enum FieldKind;

// The login log's columns, as its view has them.
constexpr int kTime = 0, kUserName = 2, kDepartment = 3, kNode = 4, kNodeName = 5, kAuthType = 6, kResult = 7,
              kFunctionKey = 8;

const char* const kLoginLogCaption = QT_TRANSLATE_NOOP("QObject", "Log Information");
const char* const kLoginLogMessage = QT_TRANSLATE_NOOP("QObject", "Exporting authentication logs to the excel file. ");
const char* const kLoginLogTitle = QT_TRANSLATE_NOOP("QObject", "\n\n\tAuthentication Log List\t\n\n\n");
const char* const kLoginLogHeader =
    QT_TRANSLATE_NOOP("QObject",
                      "Event Time\tUser ID\tUser Name\tDepartment\tTerminal ID\tTerminal Name\tAuthentication "
                      "Type\tResult\tFunction Key\n\n");

const std::vector<ListFormat>& Formats() {
    static const std::vector<ListFormat> formats = {
        {ListExport::Groups,
         QT_TRANSLATE_NOOP("QObject", "Group Information"),
         QT_TRANSLATE_NOOP("QObject", "Exporting Group Information to the excel file. "),
         QT_TRANSLATE_NOOP("QObject", "\n\n\tGroup Information\t\n\n\n"),
         QT_TRANSLATE_NOOP("QObject", "Group ID\tGroup Name\tDescription\n\n"),
         {{FixedCell, 0}, {Cell, 1}, {Cell, 2}},
         "",
         "\t\n"},
        {ListExport::Terminals,
         QT_TRANSLATE_NOOP("QObject", "Node Information"),
         QT_TRANSLATE_NOOP("QObject", "Exporting Node Information to the excel file. "),
         QT_TRANSLATE_NOOP("QObject", "\n\n\tTerminal Inforamation\t\n\n\n"),
         QT_TRANSLATE_NOOP("QObject", "Terminal ID\tTerminal Name\tStatus\tIP Address\tDescription\n\n"),
         {{FixedCell, 0}, {Cell, 1}, {FixedCell, 2}, {FixedCell, 3}, {Cell, 4}},
         "\n",
         "\t"},
        {ListExport::Privileges,
         QT_TRANSLATE_NOOP("QObject", "Export Excel"),
         QT_TRANSLATE_NOOP("QObject", "Save Excel about privilege information. "),
         QT_TRANSLATE_NOOP("QObject", "\n\n\tPrivilege Information\t\n\n\n"),
         QT_TRANSLATE_NOOP("QObject", "Privilege ID\tPrivilege Name\t\n"),
         {{FixedCell, 0}, {Cell, 1}},
         "",
         "\t\n"},
        {ListExport::SystemLog,
         kLoginLogCaption,
         QT_TRANSLATE_NOOP("QObject", "Exporting system logs to the excel file..."),
         QT_TRANSLATE_NOOP("QObject", "\n\nSystem Log List\t\n\n"),
         QT_TRANSLATE_NOOP("QObject", "Event Time\tAdmin. ID\tAdmin. Name\tEvent\tResult\n\n"),
         {{FixedCell, 0}, {UserId}, {Cell, 2}, {FixedCell, 3}, {FixedCell, 4}},
         "",
         "\t\n"},
        {ListExport::LoginLog,
         kLoginLogCaption,
         kLoginLogMessage,
         kLoginLogTitle,
         kLoginLogHeader,
         {{FixedCell, kTime},
          {UserId},
          {Cell, kUserName},
          {Cell, kDepartment},
          {FixedCell, kNode},
          {Cell, kNodeName},
          {FixedCell, kAuthType},
          {FixedCell, kResult},
          {FixedCell, kFunctionKey}},
         "",
         "\t\n"},
        {ListExport::LoginLogMasked,
         kLoginLogCaption,
         kLoginLogMessage,
         kLoginLogTitle,
         kLoginLogHeader,
         {{FixedCell, kTime},
          {UserId},
          {Cell, kUserName},
          {Cell, kDepartment},
          {FixedCell, kNode},
          {NodeName},
          {FixedCell, kAuthType},
          {FixedCell, kResult},
          {FixedCell, kFunctionKey}},
         "",
         "\n"},
        {ListExport::LoginLogWithEmployeeNo,
         kLoginLogCaption,
         kLoginLogMessage,
         kLoginLogTitle,
         QT_TRANSLATE_NOOP("QObject",
                           "Event Time\tUser ID\tUser Name\tDepartment\tTerminal ID\tTerminal Name\tAuthentication "
                           "Type\tResult\tFunction Key\tSocial ID\n\n"),
         {{FixedCell, kTime},
          {UserId},
          {Cell, kUserName},
          {Cell, kDepartment},
          {FixedCell, kNode},
          {NodeName},
          {FixedCell, kAuthType},
          {FixedCell, kResult},
          {FixedCell, kFunctionKey},
          {EmployeeNo}},
         "",
         "\n"},
    };
    return formats;
}

QString UserIdField(const std::string& id, CEdition edition) {
    if (edition.MasksUserIds()) return "****";
    return id.empty() ? QString() : '\'' + QString::fromStdString(id);
}

QString FieldText(const Field& field, const ListRows& rows, int row, CEdition edition, CExportLookups& lookups) {
    const auto cell = [&] { return rows.model.index(row, field.column).data().toString(); };
    switch (field.kind) {
        case Cell: return CleanCell(cell());
        case FixedCell: return cell();
        case UserId: return UserIdField(rows.userId(row), edition);
        case NodeName: return CleanCell(lookups.NodeName(rows.node(row)));
        case EmployeeNo: return CleanCell(lookups.EmployeeNo(rows.userId(row)));
    }
    return {};
}

}  // namespace

void ExportList(const Context& context, ListExport which, const ListRows& rows, const QString& path, QWidget* parent) {
    const ListFormat& format = *std::ranges::find(Formats(), which, &ListFormat::id);
    const ExportTexts texts{QObject::tr(format.caption), QObject::tr(format.message)};
    CExportDlg::Run(
        context, texts,
        [&](CExportDlg& dialog) {
            const std::unique_ptr<CExportFile> file = dialog.Create(path);
            if (!file) return;
            file->Write(QObject::tr(format.title) + QObject::tr(format.header));

            CExportLookups lookups(context);
            const int count = rows.model.rowCount();
            dialog.SetRange(count);
            for (int row = 0; row < count; ++row) {
                QStringList fields;
                for (const Field& field : format.fields) {
                    fields.append(FieldText(field, rows, row, context.edition, lookups));
                }
                if (lookups.Failed()) break;
                file->Write(format.prefix + fields.join('\t') + format.suffix);
                dialog.Step();
            }
            dialog.Finish(*file);
        },
        parent);
}

}  // namespace gk::console
