#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QSet>

#include "console/shell/context.h"
#include "protocol/user_lists.h"

namespace gk::sdk {
class CUserInfo;
}

namespace gk::console {

/// A user in a list, where his ID is a `QString`. What the list type does not carry is zero or empty.
struct UserRow {
    QString id;  ///< Always the real one. Show it through `ui::MaskedUserId`.
    QString name;
    std::int32_t groupId = 0;
    std::int32_t privilege = 0;
    OleDate registerDate;
    OleDate expireDate;
    std::int32_t apbStatus = 0;
    bool apbWasReset = false;  ///< By the operator, since it was loaded. Status 0 then reads "Init value", not empty.

    // Of the link to a terminal.
    bool master = false;
    bool reserved = false;
    std::int32_t timezoneCode = 0;
};

struct UserListQuery {
    std::int32_t privilege = 0;  ///< Whose scope limits the list; 0 for none.
    UserSearch search = UserSearch::All;
    QString keyword;

    /// Most searches fix the list type. This one counts for the scoped searches, and `LinksWithTimezone` also for the
    /// searches by terminal.
    UserListType listType = UserListType::Users;
    UserSortKey sortKey = UserSortKey::UserId;
    SortOrder sortOrder = SortOrder::Ascending;

    // Rows to leave out.
    QSet<QString> excluded;
    bool withoutReserved = false;
};

/// The privilege whose scope limits the users whom the operator sees: none for the super manager.
std::int32_t UserScopeOf(const Context& context);

/// Fetches the users for one list.
class CUserListLoader {
public:
    explicit CUserListLoader(const Context& context) : m_context(context) {}
    CUserListLoader(const CUserListLoader&) = delete;
    CUserListLoader& operator=(const CUserListLoader&) = delete;
    ~CUserListLoader() { *m_alive = false; }

    /// In the server's order. Nothing when the operator may not see users or the server failed; he has been told.
    std::optional<std::vector<UserRow>> Start(const UserListQuery& query);

    /// Takes the rows of a piece, in the server's order. False stops the fetch.
    using PieceSink = std::function<bool(std::vector<UserRow> rows)>;

    /// The same in pieces, for a list that may hold a site's every user. Between pieces the window handles what has
    /// come for it, so it answers while the rows arrive. False when the operator may not see users or the server
    /// failed; he has been told, and the rows before stay with the sink.
    bool StartInPieces(const UserListQuery& query, const PieceSink& sink);

    /// How many users the last query for all of them found.
    int TotalCount() const { return m_totalCount; }

    /// Keeps that count right when users are registered or deleted.
    void AddToTotalCount(int users) { m_totalCount += users; }

private:
    std::shared_ptr<sdk::CUserInfo> Prepare(const UserListQuery& query) const;
    std::vector<UserRow> Filtered(const UserListQuery& query, std::vector<UserRow> rows) const;

    const Context& m_context;
    int m_totalCount = 0;
    /// The window may close this list while a fetch lets it handle its events.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace gk::console
