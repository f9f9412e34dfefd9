#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/fixed_text.h"
#include "platform/ole_date.h"
#include "protocol/list_query.h"
#include "protocol/system_events.h"

namespace gk::inline protocol {

/// An operator's action or an event of the server.
struct GKDB_SYSLOGINFO {
    std::int32_t logindex = 0;  ///< Given by the database.
    std::int32_t padding1 = 0;
    OleDate logtime;
    FixedText<16> userid;     ///< The operator; empty for the server itself.
    std::int32_t source = 0;  ///< What the event concerns, such as a terminal.
    SystemCategory category = SystemCategory::All;
    SystemAction logaction = SystemAction::None;
    std::uint32_t result = 0;
    FixedText<100> detail;
    std::int32_t padding2 = 0;
};
static_assert(sizeof(GKDB_SYSLOGINFO) == 152 && offsetof(GKDB_SYSLOGINFO, source) == 32 &&
              offsetof(GKDB_SYSLOGINFO, detail) == 48);

struct GKDB_SYSLOGINFOENT {
    std::int32_t logindex = 0;
    std::int32_t padding = 0;
    OleDate logtime;
    FixedText<16> userid;
    std::int32_t source = 0;
    std::int32_t source2 = 0;  ///< The server.
    SystemCategory category = SystemCategory::All;
    SystemAction logaction = SystemAction::None;
    std::uint32_t result = 0;
    FixedText<100> detail;
};
static_assert(sizeof(GKDB_SYSLOGINFOENT) == 152 && offsetof(GKDB_SYSLOGINFOENT, detail) == 52);

enum class SystemLogSortKey : std::int32_t { Index, Time, UserId, UserName, Source, Category, Action, Result };

struct GKDB_SYSLOGQUERY {
    std::int32_t listtype = 0;                            ///< Always 0.
    std::int32_t searchtype = 0;                          ///< Not used.
    FixedText<52> keyword;                                ///< Not used.
    SystemCategory searchcategory = SystemCategory::All;  ///< Up to 3; multi-server up to 5.
    ResultFilter searchresult = ResultFilter::Any;
    std::int32_t padding = 0;
    OleDate fromdate;  ///< Both ends belong to the range.
    OleDate todate;
    SystemLogSortKey sortkey = SystemLogSortKey::Index;
    SortOrder sortorder = SortOrder::Ascending;
};
static_assert(sizeof(GKDB_SYSLOGQUERY) == 96 && offsetof(GKDB_SYSLOGQUERY, searchcategory) == 60 &&
              offsetof(GKDB_SYSLOGQUERY, fromdate) == 72);

/// Also the record of a live system event.
struct GKDB_SYSLOGLISTROW {
    std::int32_t rowno = 0;
    std::int32_t logindex = 0;
    OleDate logtime;
    FixedText<16> userid;
    FixedText<51> username;
    std::uint8_t padding1 = 0;
    std::int32_t source = 0;
    SystemCategory category = SystemCategory::All;
    SystemAction logaction = SystemAction::None;
    std::uint32_t result = 0;
    std::int32_t padding2 = 0;
};
static_assert(sizeof(GKDB_SYSLOGLISTROW) == 104 && offsetof(GKDB_SYSLOGLISTROW, source) == 84);

struct GKDB_SYSLOGLISTROWENT {
    std::int32_t rowno = 0;
    std::int32_t logindex = 0;
    OleDate logtime;
    FixedText<16> userid;
    FixedText<51> username;
    std::uint8_t padding = 0;
    std::int32_t source = 0;
    std::int32_t source2 = 0;
    SystemCategory category = SystemCategory::All;
    SystemAction logaction = SystemAction::None;
    std::uint32_t result = 0;
};
static_assert(sizeof(GKDB_SYSLOGLISTROWENT) == 104 && offsetof(GKDB_SYSLOGLISTROWENT, source2) == 88);

}  // namespace gk::inline protocol
