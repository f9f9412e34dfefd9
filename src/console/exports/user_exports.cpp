#include "console/exports/user_exports.h"

#include "console/exports/export_dlg.h"
#include "console/exports/server_lookups.h"
#include "console/shell/display_texts.h"
#include "console/shell/lists/node_list.h"
#include "console/shell/lists/user_list_loader.h"
#include "console/shell/session/server_session.h"
#include "ui/text.h"

namespace gk::console {
namespace {

struct AuthTypeText {
    std::int32_t type;
    const char* text;
};

constexpr AuthTypeText kAuthTypeTexts[] = {
    {1, "FP"},      {2, "PW"},           {3, "FP & PW"},    {4, "RF"},         {5, "FP & RF"},
    {6, "PW & RF"}, {7, "FP & PW & RF"}, {131, "FP or PW"}, {133, "FP or RF"}, {134, "RF or PW"},
};

QString AuthText(AuthType type) {
    const auto found = std::ranges::find(kAuthTypeTexts, static_cast<std::int32_t>(type), &AuthTypeText::type);
    return found == std::end(kAuthTypeTexts) ? QString() : QString(found->text);
}

/// In two parts, as the card has it printed.
QString CardText(std::int32_t card, CardType type) {
    if (card == 0) return {};
    const CardParts parts = DecodeCard(static_cast<std::uint32_t>(card), type);
    return QString("%1 - %2").arg(parts.site).arg(parts.number);
}

QString UserIdField(const QString& id, CEdition edition) {
    return edition.MasksUserIds() ? QString("****") : '\'' + id;
}

/// Nothing for a user whom the server no longer has; the whole record, cleaned, for any other.
std::optional<QString> UserLine(const Context& context, const UserRow& row, Lookup& outcome) {
    const auto user = context.session.Portiva().get_UserInfo();
    outcome = JudgeLookup(context, user->GetUserInfo(row.id.toStdString()));
    if (outcome != Lookup::Found) return std::nullopt;

    const auto date = [](OleDate day) { return ui::ToQDate(day).toString("yyyy-MM-dd"); };
    const auto text = [](const std::string& typed) { return CleanCell(ui::ToQString(typed)); };
    const QStringList fields{UserIdField(row.id, context.edition),
                             text(user->get_UserName()),
                             CleanCell(context.session.GetPrivilegeText(row.privilege)),
                             GetGroupText(row.groupId),
                             QString::number(user->get_TimezoneCode()),
                             text(user->get_Department()),
                             text(user->get_EmployeeNo()),
                             text(user->get_Description()),
                             date(user->get_RegistDate()),
                             date(user->get_ExpireDate()),
                             AuthText(user->get_AuthType()),
                             CardText(user->get_RFCardID(), context.session.CardTypeInUse())};
    return fields.join('\t') + "\t\n";
}

void WriteUsers(CExportDlg& dialog, const SearchSettings& search, const QString& path) {
    const Context& context = dialog.GetContext();
    const auto users = CUserListLoader(context).Start(
        {.privilege = UserScopeOf(context), .search = static_cast<UserSearch>(search.type), .keyword = search.keyword});
    if (!users || users->empty()) return;
    const std::unique_ptr<CExportFile> file = dialog.Create(path);
    if (!file) return;

    file->Write(QObject::tr("\n\n\tUser Information\t\n\n\n") +
                QObject::tr("User ID\tUser Name\tPrivilege\tGroup ID\tTimezone Code\tDepartment\tSocial ID/ Empl "
                            "No.\tDescription\tReg. Day\tExp. Day\tAuthentication Type\tRF Card No.\n\n"));
    dialog.SetRange(static_cast<int>(users->size()));
    for (const UserRow& user : *users) {
        Lookup outcome = Lookup::Found;
        const std::optional<QString> line = UserLine(context, user, outcome);
        if (outcome == Lookup::Failed) break;
        if (!line) continue;
        file->Write(*line);
        dialog.Step();
    }
    dialog.Finish(*file);
}

/// The terminals that the user is assigned to. Nothing after a failure, which has been reported.
std::optional<std::set<NodeId>> LinksOf(const Context& context, const QString& userId) {
    const NodeListRequest links{
        .query = {.privilege = 0, .listType = NodeListType::Links, .search = NodeSearch::User, .keyword = userId}};
    const auto rows = LoadNodeList(context, NodeLayout::Listed, links);
    if (!rows) return std::nullopt;
    std::set<NodeId> nodes;
    for (const NodeRow& row : *rows) {
        nodes.insert(row.id);
    }
    return nodes;
}

void WriteUserNodes(CExportDlg& dialog, const QString& path) {
    const Context& context = dialog.GetContext();
    const auto terminals = LoadNodeList(context, NodeLayout::Overview);
    if (!terminals) return;
    const std::unique_ptr<CExportFile> file = dialog.Create(path);
    if (!file) return;

    QString header = QObject::tr("ID\tUser Name");
    for (const NodeRow& terminal : *terminals) {
        header += '\t' + CleanCell(terminal.name);
    }
    file->Write(QObject::tr("\n\n\tUser / Terminal List\t\n\n\n") + header + '\n');

    const auto users = CUserListLoader(context).Start({.privilege = UserScopeOf(context)});
    dialog.SetRange(users ? static_cast<int>(users->size()) : 0);
    for (const UserRow& user : users.value_or(std::vector<UserRow>())) {
        QString line = UserIdField(user.id, context.edition) + '\t' + CleanCell(user.name);
        if (!terminals->empty()) {
            const std::optional<std::set<NodeId>> links = LinksOf(context, user.id);
            if (!links) break;
            for (const NodeRow& terminal : *terminals) {
                line += links->contains(terminal.id) ? QObject::tr("\tYes") : QObject::tr("\tNo");
            }
        }
        file->Write(line + '\n');
        dialog.Step();
    }
    dialog.Finish(*file);
}

}  // namespace

void ExportUsers(const Context& context, const SearchSettings& search, const QString& path, QWidget* parent) {
    const ExportTexts texts{QObject::tr("User Information"),
                            QObject::tr("Exporting User Information to the excel file. ")};
    CExportDlg::Run(
        context, texts, [&](CExportDlg& dialog) { WriteUsers(dialog, search, path); }, parent);
}

void ExportUserNodes(const Context& context, const QString& path, QWidget* parent) {
    const ExportTexts texts{QObject::tr("Export Exel"),
                            QObject::tr("Exporting user - terminal information to the excel file...")};
    CExportDlg::Run(
        context, texts, [&](CExportDlg& dialog) { WriteUserNodes(dialog, path); }, parent);
}

}  // namespace gk::console
