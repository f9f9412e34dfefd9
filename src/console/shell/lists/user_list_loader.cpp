#include "console/shell/lists/user_list_loader.h"

#include <algorithm>
#include <chrono>

#include <QCoreApplication>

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
        case NodeSavedNotFingerprintOnly:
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

std::int32_t UserScopeOf(const Context& context) {
    return context.session.IsSuperManager() ? 0 : context.session.LoginPrivilegeId();
}

std::shared_ptr<sdk::CUserInfo> CUserListLoader::Prepare(const UserListQuery& query) const {
    auto users = m_context.session.Portiva().get_UserInfo();
    users->put_PrivID(query.privilege);
    users->put_ListType(ListTypeOf(query));
    users->put_SearchType(query.search);
    users->put_SearchKeyword(query.keyword.toStdString());
    users->put_SortKey(query.sortKey);
    users->put_SortType(query.sortOrder);
    return users;
}

std::vector<UserRow> CUserListLoader::Filtered(const UserListQuery& query, std::vector<UserRow> rows) const {
    std::erase_if(rows, [&](const UserRow& row) {
        return (query.withoutReserved && row.reserved) || query.excluded.contains(row.id);
    });
    return rows;
}

std::optional<std::vector<UserRow>> CUserListLoader::Start(const UserListQuery& query) {
    if (!CheckPrivilege(m_context, Area::User, Right::View)) return std::nullopt;

    const auto users = Prepare(query);
    auto rows =
        FetchRows(m_context.errors, *users, &sdk::CUserInfo::get_UserCount, &sdk::CUserInfo::GetUserList, ToRow);
    if (!rows) return std::nullopt;

    if (query.search == UserSearch::All || query.search == UserSearch::InScope) {
        m_totalCount = static_cast<int>(rows->size());
    }
    return Filtered(query, std::move(*rows));
}

bool CUserListLoader::StartInPieces(const UserListQuery& query, const PieceSink& sink) {
    // A piece takes about this long, so that the window answers well within what an operator takes for at once, while
    // the pieces stay few: each costs a request and a turn of the window. The clock only sizes the pieces.
    constexpr auto kPieceTime = std::chrono::milliseconds(25);
    constexpr std::int32_t kFirstPieceRows = 1'000;
    constexpr std::int32_t kMinPieceRows = 250;
    constexpr std::int32_t kMaxPieceRows = 50'000;
    if (!CheckPrivilege(m_context, Area::User, Right::View)) return false;

    const auto users = Prepare(query);
    const std::int32_t total = users->get_UserCount();
    ResultCode code = users->get_ErrorCode();
    if (code == kOk && (query.search == UserSearch::All || query.search == UserSearch::InScope)) m_totalCount = total;

    const std::shared_ptr<bool> alive = m_alive;
    std::int32_t pieceRows = kFirstPieceRows;
    for (std::int32_t done = 0; code == kOk && done < total;) {
        const auto started = std::chrono::steady_clock::now();
        // A rest that would make a small piece of its own comes with this one.
        const std::int32_t left = total - done;
        code = users->GetUserList(done, left <= pieceRows + pieceRows / 2 ? left : pieceRows);
        if (code != kOk || users->Rows().empty()) break;
        std::vector<UserRow> rows;
        rows.reserve(users->Rows().size());
        for (const auto& row : *users) {
            rows.push_back(ToRow(row));
        }
        done += static_cast<std::int32_t>(rows.size());
        if (!sink(Filtered(query, std::move(rows)))) return true;
        const auto took = std::max(std::chrono::steady_clock::now() - started, std::chrono::steady_clock::duration(1));
        const double scale = std::chrono::duration<double>(kPieceTime) / took;
        pieceRows = static_cast<std::int32_t>(std::clamp<double>(pieceRows * scale, kMinPieceRows, kMaxPieceRows));
        QCoreApplication::processEvents();
        if (!*alive) return true;
    }
    if (code == kOk) return true;
    m_context.errors.ShowListError(code);
    return false;
}

}  // namespace gk::console
