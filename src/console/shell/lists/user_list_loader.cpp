#include "console/shell/lists/user_list_loader.h"

#include "console/shell/session/fetch_rows.h"
#include "console/shell/session/rights.h"
#include "console/shell/session/server_session.h"
#include "ui/text.h"

namespace gk::console {
namespace {

UserListType ListTypeOf(const UserListQuery& query) {
    using enum UserSearch;
    switch (query.search) {
        case Node:
        case NodeSaved:
        case NodeUnsaved:
        case NodeUnsavedNotFingerprintOnly:
            return query.listType == UserListType::LinksWithTimezone ? query.listType : UserListType::Links;
        case InScopeOf: return UserListType::ScopeNames;
        case NodeUnsavedInScope:
        case NodeSavedInScope:
        case ScopeMembers:
        case GroupInScope:
        case InScopeNotFingerprintOnly: return query.listType;
        default: return UserListType::Users;
    }
}

UserRow ToRow(const sdk::CUserList& row) {
    return {.id = ui::ToQString(row.get_UserID()),
            .name = ui::ToQString(row.get_UserName()),
            .groupId = row.get_GroupID(),
            .privilege = row.get_Privilege(),
            .registerDate = row.get_RegisterDate(),
            .expireDate = row.get_ExpireDate(),
            .apbStatus = row.get_ApbStatus(),
            .master = row.get_Master(),
            .reserved = row.get_Reserve(),
            .timezoneCode = row.get_UserNodeTimezoneCode()};
}

}  // namespace

std::optional<std::vector<UserRow>> CUserListLoader::Start(const UserListQuery& query) {
    if (!CheckPrivilege(m_context, Area::User, Right::View)) return std::nullopt;

    const auto users = m_context.session.Portiva().get_UserInfo();
    users->put_PrivID(query.privilege);
    users->put_ListType(ListTypeOf(query));
    users->put_SearchType(query.search);
    users->put_SearchKeyword(query.keyword.toStdString());
    users->put_SortKey(query.sortKey);
    users->put_SortType(query.sortOrder);
    auto rows =
        FetchRows(m_context.errors, *users, &sdk::CUserInfo::get_UserCount, &sdk::CUserInfo::GetUserList, ToRow);
    if (!rows) return std::nullopt;

    if (query.search == UserSearch::All || query.search == UserSearch::InScope) {
        m_totalCount = static_cast<int>(rows->size());
    }
    std::erase_if(*rows, [&](const UserRow& row) {
        return (query.withoutReserved && row.reserved) || query.excluded.contains(row.id);
    });
    return rows;
}

}  // namespace gk::console
