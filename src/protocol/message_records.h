#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/fixed_text.h"
#include "platform/ole_date.h"
#include "protocol/list_query.h"
#include "protocol/terminal_records.h"

namespace gk::inline protocol {

/// The user id under which lists show the message for everybody. Everywhere else an empty id names it.
inline constexpr std::string_view kCommonMessageUserId = "1";

/// What a terminal shows to one user on one day.
struct GKDB_CUSTOMMESSAGE {
    FixedText<16> userid;
    OleDate targetdate;          ///< The time of day does not count.
    std::int32_t linecount = 0;  ///< Of the lines that are not empty; not stored.
    std::int32_t padding1 = 0;
    GKCustomMessages lines{};  ///< A text may fill its field, but comes back from the database terminated.
    std::int32_t padding2 = 0;
};
static_assert(sizeof(GKDB_CUSTOMMESSAGE) == 136 && offsetof(GKDB_CUSTOMMESSAGE, lines) == 32);

enum class MessageSearch : std::int32_t { All = 0, UserId = 1 };
enum class MessageSortKey : std::int32_t { UserId = 0, TargetDate = 1 };

struct GKDB_MESSAGEQUERY {
    std::int32_t listtype = 0;  ///< Always 0.
    MessageSearch searchtype = MessageSearch::All;
    FixedText<56> keyword;
    MessageSortKey sortkey = MessageSortKey::UserId;
    SortOrder sortorder = SortOrder::Ascending;
    std::array<std::uint8_t, 52> padding{};
};
static_assert(sizeof(GKDB_MESSAGEQUERY) == 124 && offsetof(GKDB_MESSAGEQUERY, sortkey) == 64);

struct GKDB_MESSAGELISTROW {
    std::int32_t rowno = 0;
    FixedText<16> userid;
    std::int32_t padding1 = 0;
    OleDate targetdate;
    GKCustomMessages lines{};
    std::int32_t padding2 = 0;
};
static_assert(sizeof(GKDB_MESSAGELISTROW) == 136 && offsetof(GKDB_MESSAGELISTROW, targetdate) == 24 &&
              offsetof(GKDB_MESSAGELISTROW, lines) == 32);

}  // namespace gk::inline protocol
