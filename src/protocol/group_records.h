#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/fixed_text.h"
#include "protocol/list_query.h"

namespace gk::inline protocol {

/// A user's record holds his group in 16 bits, and 0 there means none.
inline constexpr std::int32_t kMaxGroupId = std::numeric_limits<std::uint16_t>::max();

constexpr bool IsValidGroupId(std::int32_t groupid) {
    return groupid >= 1 && groupid <= kMaxGroupId;
}

struct GKDB_GROUPINFO {
    std::int32_t groupid = 0;  ///< Never 0, which in a user's record means no group.
    FixedText<51> groupname;
    FixedText<50> description;
    std::array<std::uint8_t, 3> padding{};
};
static_assert(sizeof(GKDB_GROUPINFO) == 108 && offsetof(GKDB_GROUPINFO, description) == 55);

struct GKDB_GROUPLISTROW {
    std::int32_t rowno = 0;
    GKDB_GROUPINFO group;
};
static_assert(sizeof(GKDB_GROUPLISTROW) == 112 && offsetof(GKDB_GROUPLISTROW, group) == 4);

}  // namespace gk::inline protocol
