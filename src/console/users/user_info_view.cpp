#include "console/users/user_info_view.h"

#include "console/exports/user_exports.h"
#include "console/shared/user_columns.h"
#include "console/shell/display_texts.h"
#include "console/shell/lists/server_reads.h"
#include "console/shell/session/server_session.h"
#include "console/users/delete_users.h"
#include "console/users/user_info_sheet.h"
#include "console/users/user_wizard.h"

namespace gk::console {
namespace {

ui::TableLayout<UserRow> Columns(const Context& context) {
    const auto privilege = [&context](const UserRow& user) { return context.session.GetPrivilegeText(user.privilege); };
    const auto group = [](const UserRow& user) { return GetGroupText(user.groupId); };
    const auto zone = [](const UserRow& user) {
        return user.apbWasReset ? GetApbZoneText(user.apbStatus) : GetApbZoneTextOrEmpty(user.apbStatus);
    };
    return {.id = &UserRow::id,
            .columns = {UserIdColumn(context),
                        UserNameColumn(),
                        {.title = QObject::tr("Privilege"), .width = 130, .text = privilege},
                        {.title = QObject::tr("Group ID"), .width = 130, .text = group, .number = &UserRow::groupId},
                        {.title = QObject::tr("APB Status"), .width = 150, .text = zone}}};
}

}  // namespace

CUserInfoView::CUserInfoView(const Context& context)
    : CListView(context, ViewId::Users, Columns(context)), m_loader(context) {}

void CUserInfoView::Clear() {
    ++m_fill;
    CListView::Clear();
    m_loader.AddToTotalCount(-TotalCount());
    m_search = {};
}

ViewOperations CUserInfoView::Operations() {
    return {.search = [this] { Find(); },
            .enroll = [this] { Enroll(); },
            .remove = [this](const QVariantList& ids) { Delete(ids); },
            .properties = [this](const QVariant& id) { ShowProperties(id.toString()); },
            .exportList =
                [this](const ExportRequest& request) { ExportUsers(m_context, m_search, request.path, window()); }};
}

void CUserInfoView::Load() {
    Model().Clear();
    // A site may have tens of thousands of users, which come in pieces while the window goes on answering. A later
    // fill, or the next operator, ends this one.
    const std::uint64_t fill = ++m_fill;
    const bool filled = m_loader.StartInPieces({.privilege = UserScopeOf(m_context),
                                                .search = static_cast<UserSearch>(m_search.type),
                                                .keyword = m_search.keyword},
                                               [this, fill](std::vector<UserRow> rows) {
                                                   if (fill != m_fill) return false;
                                                   Model().Add(std::move(rows));
                                                   return true;
                                               });
    if (!filled && fill == m_fill) Model().Clear();
}

std::vector<MenuItem> CUserInfoView::SelectionMenu() {
    std::vector<MenuItem> items = CListView::SelectionMenu();
    items.insert(items.end(), {Command::Separator, Command::Delete, Command::ResetApbStatus});
    if (m_context.edition.HasTimezonePerTerminal() && m_context.session.IsSuperManager() && SelectedIds().size() == 1) {
        items.emplace_back(Command::UserTimezone);
    }
    return items;
}

void CUserInfoView::Find() {
    if (const auto settings = CUserSearchDlg(m_context, window()).Ask(m_search)) Search(*settings);
}

void CUserInfoView::Enroll() {
    const std::optional<int> userCount = CountUsers(m_context);
    if (!userCount) return;

    CUserWizard wizard(m_context, {.userCount = *userCount, .firstId = SelectedIds().value(0).toString()}, window());
    connect(&wizard, &CUserWizard::UserRegistered, this, [this](const UserRecord& user) {
        m_loader.AddToTotalCount(1);
        ShowUser(user);
    });
    wizard.exec();
}

void CUserInfoView::Delete(const QVariantList& ids) {
    QSet<QString> wanted;
    for (const QVariant& id : ids) {
        wanted.insert(id.toString());
    }
    std::vector<UserRow> users;
    for (const UserRow& user : Model().Rows()) {
        if (wanted.contains(user.id)) users.push_back(user);
    }

    RunDeletion(DeleteUsers(m_context, users, [this](const QString& id) {
        Model().Remove(id);
        if (TotalCount() > 0) m_loader.AddToTotalCount(-1);
    }));
}

void CUserInfoView::ShowProperties(const QString& userId) {
    CUserInfoSheet sheet(m_context, userId, window());
    connect(&sheet, &CUserInfoSheet::UserSaved, this, &CUserInfoView::ShowUser);
    sheet.exec();
}

void CUserInfoView::ShowUser(const UserRecord& user) {
    const int place = Model().FindRow(user.id);
    UserRow row = place < 0 ? UserRow() : Model().At(place);
    user.StoreIn(row);
    Model().Put(std::move(row));
    List().SelectId(user.id);
}

}  // namespace gk::console
