#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/fixed_text.h"
#include "platform/ole_date.h"
#include "protocol/list_query.h"
#include "protocol/user_records.h"

namespace gk::inline protocol {

// There are four families of user lists: the plain one, the one for operators whose privilege has a scope, and the
// multi-server twins of both. They share the query, but a few of its numbers mean something else in each.

/// With the row of the plain family. `UserRowSize` gives their sizes.
enum class UserListType : std::int32_t {
    Users = 0,                ///< `GKDB_USERLISTROW`
    Links = 1,                ///< `UserLinkRow`: one for each link between a user and a terminal.
    SyncQueue = 2,            ///< `UserSyncRow`
    FullRecords = 3,          ///< `UserRecordRow`, with the fingerprints.
    BriefRecords = 4,         ///< `UserRecordRow` with only id, name, group and privilege.
    ScopeNames = 5,           ///< `UserNameRow`: one for each user in each privilege's scope.
    Names = 6,                ///< `UserNameRow`, without the group.
    LinksWithTimezone = 7,    ///< `UserLinkRow`, with the link's timezone.
    UsersWithEmployeeNo = 8,  ///< `UserEmployeeRow`
    LinksWithEmployeeNo = 9,  ///< `UserLinkEmployeeRow`

    ScopedScopeNames = 4,  ///< The scoped family's `ScopeNames`.
    ScopedNames = 5,       ///< The scoped family's `Names`.
    ServerRecordsENT = 4,  ///< `UserRecordRow` of the users linked to the terminals of one server.
};

/// "Node" compares the keyword with the link's terminal, "User" takes it as the beginning of the link's user id. A link
/// is "saved" when the terminal stores the user. The searches from `InScope` to `GroupInScope`, and the last, belong to
/// the scoped families.
enum class UserSearch : std::int32_t {
    All = 0,
    UserIdPrefix = 1,
    NamePrefix = 2,
    GroupId = 3,
    ExpiredBefore = 4,  ///< Before the day of `searchdate`.
    Node = 5,
    NodeReservedSaved = 6,
    NodeUnreservedSaved = 7,
    UserReservedSaved = 8,
    UserUnreservedSaved = 9,
    NodeReservedUnsaved = 10,
    NodeUnreservedUnsaved = 11,
    UserReservedUnsaved = 12,
    UserUnreservedUnsaved = 13,
    NodeSaved = 14,
    NodeUnsaved = 15,
    UserSaved = 16,
    UserUnsaved = 17,
    Server = 18,  ///< Multi-server: the keyword is the server. Otherwise it is a terminal of `serverid`.
    EmployeeNoPrefix = 19,
    Ordinary = 20,                ///< No administrators; in the plain family no other operators either.
    OrdinaryOutsideScopeOf = 21,  ///< The keyword is a privilege.
    InScopeOf = 22,               ///< The keyword is a privilege.
    AnyUserIdPrefix = 23,         ///< Whatever the user's privilege or scope; also searches the queue.
    InScope = 24,
    NodeUnsavedInScope = 25,
    NodeSavedInScope = 26,
    ScopeMembers = 27,  ///< The same rows as `InScope`.
    GroupInScope = 28,
    NotFingerprintOnly = 29,
    NodeSavedNotFingerprintOnly = 30,
    NodeUnsavedNotFingerprintOnly = 31,
    InScopeNotFingerprintOnly = 32,
};

enum class UserSortKey : std::int32_t { UserId = 0, Name = 1, GroupId = 2, Privilege = 3, Expiry = 4, EventTime = 5 };

struct GKDB_USERQUERY {
    std::int32_t privid = 0;  ///< The privilege whose scope the scoped families use.
    UserListType listtype = UserListType::Users;
    UserSearch searchtype = UserSearch::All;
    FixedText<52> keyword;
    OleDate searchdate;
    UserSortKey sortkey = UserSortKey::UserId;
    SortOrder sortorder = SortOrder::Ascending;
    FixedText<56> serverid;  ///< In decimal.
};
static_assert(sizeof(GKDB_USERQUERY) == 136 && offsetof(GKDB_USERQUERY, searchdate) == 64 &&
              offsetof(GKDB_USERQUERY, serverid) == 80);

/// The multi-server families use it too.
struct GKDB_USERLISTROW {
    std::int32_t rowno = 0;
    FixedText<16> userid;
    FixedText<51> username;
    std::uint8_t padding1 = 0;
    std::int32_t groupid = 0;
    std::int32_t privilege = 0;
    OleDate expdate;
    OleDate regdate;
    std::int32_t apb_status = 0;
    std::int32_t padding2 = 0;
};
static_assert(sizeof(GKDB_USERLISTROW) == 104 && offsetof(GKDB_USERLISTROW, groupid) == 72 &&
              offsetof(GKDB_USERLISTROW, apb_status) == 96);

struct UserEmployeeRow {
    std::int32_t rowno = 0;
    FixedText<16> userid;
    FixedText<51> username;
    std::uint8_t padding1 = 0;
    std::int32_t groupid = 0;
    std::int32_t privilege = 0;
    OleDate expdate;
    OleDate regdate;
    std::int32_t apb_status = 0;
    FixedText<30> employeeno;
    std::array<std::uint8_t, 6> padding2{};
};
static_assert(sizeof(UserEmployeeRow) == 136 && offsetof(UserEmployeeRow, employeeno) == 100);

struct UserLinkRow {
    std::int32_t rowno = 0;
    std::int32_t nodeid = 0;
    FixedText<16> userid;
    FixedText<51> username;
    std::uint8_t padding = 0;
    std::int32_t groupid = 0;
    std::int32_t privilege = 0;
    std::int32_t master = 0;
    OleDate expdate;
    std::int32_t reserve = 0;
    std::int32_t saved = 0;
    std::int32_t apb_status = 0;
    std::int32_t tzcode = 0;
};
static_assert(sizeof(UserLinkRow) == 112 && offsetof(UserLinkRow, groupid) == 76 &&
              offsetof(UserLinkRow, expdate) == 88 && offsetof(UserLinkRow, tzcode) == 108);

struct UserLinkEmployeeRow {
    std::int32_t rowno = 0;
    std::int32_t nodeid = 0;
    FixedText<16> userid;
    FixedText<51> username;
    std::uint8_t padding1 = 0;
    std::int32_t groupid = 0;
    std::int32_t privilege = 0;
    std::int32_t master = 0;
    OleDate expdate;
    std::int32_t reserve = 0;
    std::int32_t saved = 0;
    std::int32_t apb_status = 0;
    FixedText<30> employeeno;
    std::array<std::uint8_t, 6> padding2{};
};
static_assert(sizeof(UserLinkEmployeeRow) == 144 && offsetof(UserLinkEmployeeRow, employeeno) == 108);

struct UserSyncRow {
    std::int32_t rowno = 0;
    std::int32_t nodeid = 0;
    FixedText<16> userid;
    OleDate eventtime;
};
static_assert(sizeof(UserSyncRow) == 32 && offsetof(UserSyncRow, eventtime) == 24);

/// The multi-server families use it too.
struct UserRecordRow {
    std::int32_t rowno = 0;
    std::int32_t padding1 = 0;
    GKDB_USERINFO user;
    GKDB_USERFPINFO fingerprint;
    std::int32_t padding2 = 0;
};
static_assert(sizeof(UserRecordRow) == 4'272 && offsetof(UserRecordRow, user) == 8 &&
              offsetof(UserRecordRow, fingerprint) == 264);

struct UserNameRow {
    std::int32_t rowno = 0;
    FixedText<16> userid;
    FixedText<51> username;
    std::uint8_t padding = 0;
    std::int32_t privilege = 0;
    std::int32_t groupid = 0;
};
static_assert(sizeof(UserNameRow) == 80 && offsetof(UserNameRow, privilege) == 72);

struct UserLinkRowENT {
    std::int32_t rowno = 0;
    std::int32_t serverid = 0;
    std::int32_t nodeid = 0;
    FixedText<16> userid;
    FixedText<51> username;
    std::uint8_t padding1 = 0;
    std::int32_t groupid = 0;
    std::int32_t privilege = 0;
    std::int32_t master = 0;
    std::int32_t padding2 = 0;
    OleDate expdate;
    std::int32_t reserve = 0;
    std::int32_t saved = 0;
};
static_assert(sizeof(UserLinkRowENT) == 112 && offsetof(UserLinkRowENT, groupid) == 80 &&
              offsetof(UserLinkRowENT, expdate) == 96);

struct UserSyncRowENT {
    std::int32_t rowno = 0;
    std::int32_t serverid = 0;
    std::int32_t nodeid = 0;
    FixedText<16> userid;
    std::int32_t padding = 0;
    OleDate eventtime;
};
static_assert(sizeof(UserSyncRowENT) == 40 && offsetof(UserSyncRowENT, eventtime) == 32);

struct UserNameRowENT {
    std::int32_t rowno = 0;
    FixedText<16> userid;
    FixedText<51> username;
    std::uint8_t padding = 0;
    std::int32_t privilege = 0;
};
static_assert(sizeof(UserNameRowENT) == 76 && offsetof(UserNameRowENT, privilege) == 72);

/// The size of a row of the plain family, or 0 for an unknown list type. The rows of `ScopedScopeNames` are smaller.
constexpr std::size_t UserRowSize(UserListType type) {
    return RowSizeOf<GKDB_USERLISTROW, UserLinkRow, UserSyncRow, UserRecordRow, UserRecordRow, UserNameRow, UserNameRow,
                     UserLinkRow, UserEmployeeRow, UserLinkEmployeeRow>(type);
}

}  // namespace gk::inline protocol
