#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/fixed_text.h"
#include "platform/ole_date.h"
#include "protocol/list_query.h"
#include "protocol/login_log_records.h"

// The rows of the access log's lists.

namespace gk::inline protocol {

/// Also the record of a live access event.
struct GKDB_LOGINLOGLISTROW {
    std::int32_t rowno = 0;
    std::int32_t logindex = 0;
    OleDate logtime;
    FixedText<16> userid;
    FixedText<51> username;
    std::uint8_t padding1 = 0;
    std::int32_t nodeid = 0;
    std::int32_t authtype = 0;
    std::int32_t authresult = 0;
    std::int32_t functionno = 0;
    std::int32_t padding2 = 0;
};
static_assert(sizeof(GKDB_LOGINLOGLISTROW) == 104 && offsetof(GKDB_LOGINLOGLISTROW, nodeid) == 84);

struct LoginDepartmentRow {
    std::int32_t rowno = 0;
    std::int32_t logindex = 0;
    OleDate logtime;
    FixedText<16> userid;
    FixedText<51> username;
    FixedText<50> department;
    std::array<std::uint8_t, 3> padding{};
    std::int32_t nodeid = 0;
    std::int32_t authtype = 0;
    std::int32_t authresult = 0;
    std::int32_t functionno = 0;
};
static_assert(sizeof(LoginDepartmentRow) == 152 && offsetof(LoginDepartmentRow, nodeid) == 136);

struct LoginCheckedRow {
    std::int32_t rowno = 0;
    std::int32_t logindex = 0;
    OleDate logtime;
    FixedText<16> userid;
    FixedText<51> username;
    FixedText<50> department;
    std::array<std::uint8_t, 3> padding1{};
    std::int32_t nodeid = 0;
    std::int32_t authtype = 0;
    std::int32_t authresult = 0;
    std::int32_t functionno = 0;
    OleDate slogtime;
    std::int32_t Checked = 0;
    std::int32_t padding2 = 0;
};
static_assert(sizeof(LoginCheckedRow) == 168 && offsetof(LoginCheckedRow, slogtime) == 152);

struct LoginTerminalRow {
    std::int32_t rowno = 0;
    std::int32_t logindex = 0;
    OleDate logtime;
    FixedText<16> userid;
    FixedText<51> username;
    FixedText<50> department;
    std::array<std::uint8_t, 3> padding1{};
    std::int32_t nodeid = 0;
    std::int32_t authtype = 0;
    std::int32_t authresult = 0;
    std::int32_t functionno = 0;
    OleDate slogtime;
    std::int32_t Checked = 0;
    FixedText<51> nodename;
    std::uint8_t padding2 = 0;
};
static_assert(sizeof(LoginTerminalRow) == 216 && offsetof(LoginTerminalRow, nodename) == 164);

/// Its `slogtime` and `Checked` stay 0.
struct LoginReservedRow {
    std::int32_t rowno = 0;
    std::int32_t logindex = 0;
    OleDate logtime;
    FixedText<16> userid;
    FixedText<51> username;
    FixedText<50> department;
    std::array<std::uint8_t, 3> padding1{};
    std::int32_t nodeid = 0;
    std::int32_t authtype = 0;
    std::int32_t authresult = 0;
    std::int32_t functionno = 0;
    OleDate slogtime;
    std::int32_t Checked = 0;
    FixedText<51> nodename;
    FixedText<50> reserved;
    std::array<std::uint8_t, 7> padding2{};
};
static_assert(sizeof(LoginReservedRow) == 272 && offsetof(LoginReservedRow, reserved) == 215);

struct GKDB_LOGINLOGLISTROWENT {
    std::int32_t rowno = 0;
    std::int32_t logindex = 0;
    OleDate logtime;
    FixedText<16> userid;
    FixedText<51> username;
    std::uint8_t padding = 0;
    std::int32_t serverid = 0;
    std::int32_t nodeid = 0;
    std::int32_t authtype = 0;
    std::int32_t authresult = 0;
    std::int32_t functionno = 0;
};
static_assert(sizeof(GKDB_LOGINLOGLISTROWENT) == 104 && offsetof(GKDB_LOGINLOGLISTROWENT, nodeid) == 88);

struct LoginDepartmentRowENT {
    std::int32_t rowno = 0;
    std::int32_t logindex = 0;
    OleDate logtime;
    FixedText<16> userid;
    FixedText<51> username;
    FixedText<50> department;
    std::array<std::uint8_t, 3> padding1{};
    std::int32_t serverid = 0;
    std::int32_t nodeid = 0;
    std::int32_t authtype = 0;
    std::int32_t authresult = 0;
    std::int32_t functionno = 0;
    std::int32_t padding2 = 0;
};
static_assert(sizeof(LoginDepartmentRowENT) == 160 && offsetof(LoginDepartmentRowENT, nodeid) == 140);

struct LoginCheckedRowENT {
    std::int32_t rowno = 0;
    std::int32_t logindex = 0;
    OleDate logtime;
    FixedText<16> userid;
    FixedText<51> username;
    FixedText<50> department;
    std::array<std::uint8_t, 3> padding1{};
    std::int32_t serverid = 0;
    std::int32_t nodeid = 0;
    std::int32_t authtype = 0;
    std::int32_t authresult = 0;
    std::int32_t functionno = 0;
    std::int32_t padding2 = 0;
    OleDate slogtime;
    std::int32_t Checked = 0;
    std::int32_t padding3 = 0;
};
static_assert(sizeof(LoginCheckedRowENT) == 176 && offsetof(LoginCheckedRowENT, slogtime) == 160);

struct LoginTerminalRowENT {
    std::int32_t rowno = 0;
    std::int32_t logindex = 0;
    OleDate logtime;
    FixedText<16> userid;
    FixedText<51> username;
    FixedText<50> department;
    std::array<std::uint8_t, 3> padding1{};
    std::int32_t serverid = 0;
    std::int32_t nodeid = 0;
    std::int32_t authtype = 0;
    std::int32_t authresult = 0;
    std::int32_t functionno = 0;
    std::int32_t padding2 = 0;
    OleDate slogtime;
    std::int32_t Checked = 0;
    FixedText<51> nodename;
    std::uint8_t padding3 = 0;
};
static_assert(sizeof(LoginTerminalRowENT) == 224 && offsetof(LoginTerminalRowENT, nodename) == 172);

/// The size of a row, or 0 for an unknown list type.
constexpr std::size_t LoginRowSize(LoginLogListType type) {
    return RowSizeOf<GKDB_LOGINLOGLISTROW, LoginDepartmentRow, LoginCheckedRow, LoginTerminalRow, LoginReservedRow,
                     LoginTerminalRow>(type);
}

}  // namespace gk::inline protocol
