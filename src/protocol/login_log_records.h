#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/fixed_text.h"
#include "platform/ole_date.h"
#include "protocol/list_query.h"

namespace gk::inline protocol {

/// One decision at a door. Terminal, event number and time together tell a repeated upload.
struct GKDB_LOGINLOGINFO {
    std::int32_t logindex = 0;   ///< Given by the database.
    std::int32_t nodeindex = 0;  ///< The terminal's own number for the event.
    OleDate logtime;
    FixedText<16> userid;  ///< Empty when nobody was identified.
    std::int32_t nodeid = 0;
    std::int32_t authtype = 0;    ///< The kind of check that was made.
    std::int32_t authresult = 0;  ///< The lists count 0, 8 and 256 as success.
    std::int32_t openresult = 0;
    std::int32_t functionno = 0;  ///< The function key that was pressed.
    std::int32_t padding1 = 0;
    OleDate slogtime;          ///< When the server stored it.
    std::int32_t Checked = 0;  ///< 0 until a console marks it as seen.
    FixedText<50> reserved;
    std::array<std::uint8_t, 2> padding2{};
};
static_assert(sizeof(GKDB_LOGINLOGINFO) == 120 && offsetof(GKDB_LOGINLOGINFO, nodeid) == 32 &&
              offsetof(GKDB_LOGINLOGINFO, slogtime) == 56 && offsetof(GKDB_LOGINLOGINFO, reserved) == 68);

struct GKDB_LOGINLOGINFOENT {
    std::int32_t logindex = 0;
    std::int32_t nodeindex = 0;
    OleDate logtime;
    FixedText<16> userid;
    std::int32_t serverid = 0;
    std::int32_t nodeid = 0;
    std::int32_t authtype = 0;
    std::int32_t authresult = 0;  ///< The lists count only 0 as success.
    std::int32_t openresult = 0;
    std::int32_t functionno = 0;
    OleDate slogtime;
    std::int32_t Checked = 0;
    std::array<std::uint8_t, 52> padding{};
};
static_assert(sizeof(GKDB_LOGINLOGINFOENT) == 120 && offsetof(GKDB_LOGINLOGINFOENT, slogtime) == 56);

/// Each row holds what the one before it does, and more. The multi-server lists have the first four.
enum class LoginLogListType : std::int32_t {
    Events = 0,          ///< `GKDB_LOGINLOGLISTROW`
    WithDepartment = 1,  ///< `LoginDepartmentRow`
    WithChecked = 2,     ///< `LoginCheckedRow`
    WithTerminal = 3,    ///< `LoginTerminalRow`
    WithReserved = 4,    ///< `LoginReservedRow`
    InScope = 5,         ///< `LoginTerminalRow`, of the users in the operator's scope. Only under SQL Server.
};

enum class LoginLogSearch : std::int32_t {
    All = 0,
    UserIdPrefix = 1,
    Node = 2,
    DepartmentPrefix = 3,
    UserNamePrefix = 4,
    NodeNamePrefix = 5,
    EmployeeNoPrefix = 6,
    Unused = 7,  ///< Selects every event.
    FunctionNo = 8,

    ServerENT = 6,
};

enum class LoginLogSortKey : std::int32_t {
    Index,
    Time,
    UserId,
    UserName,
    Node,
    AuthKind,
    AuthResult,
    FunctionNo,
    Department,
    ServerTime,
    Checked,
    NodeName,
};

/// The time to which a query's range applies.
enum class LoginLogDate : std::int32_t { EventTime = 0, ServerTime = 1 };
enum class CheckedFilter : std::int32_t { Any = 0, Checked = 1, Unchecked = 2 };

struct GKDB_LOGINLOGQUERY {
    LoginLogListType listtype = LoginLogListType::Events;
    LoginLogSearch searchtype = LoginLogSearch::All;
    FixedText<52> keyword;
    std::int32_t searchauthtype = 0;  ///< 0 for every kind of check, else 1 to 7 or 128 to 130.
    ResultFilter searchauthresult = ResultFilter::Any;
    std::int32_t padding1 = 0;
    OleDate fromdate;  ///< Both ends belong to the range.
    OleDate todate;
    LoginLogSortKey sortkey = LoginLogSortKey::Index;
    SortOrder sortorder = SortOrder::Ascending;
    LoginLogDate searchdatetype = LoginLogDate::EventTime;
    CheckedFilter searchchecked = CheckedFilter::Any;
    std::array<std::uint8_t, 56> padding2{};
};
static_assert(sizeof(GKDB_LOGINLOGQUERY) == 160 && offsetof(GKDB_LOGINLOGQUERY, searchauthtype) == 60 &&
              offsetof(GKDB_LOGINLOGQUERY, fromdate) == 72 && offsetof(GKDB_LOGINLOGQUERY, searchchecked) == 100);

}  // namespace gk::inline protocol
