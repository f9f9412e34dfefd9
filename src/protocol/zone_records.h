#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/fixed_text.h"
#include "protocol/list_query.h"

namespace gk::inline protocol {

inline constexpr std::int32_t kNoZone = 0;

/// It always exists, has no name, and can be neither renamed nor deleted.
inline constexpr std::int32_t kDefaultZone = 1;
inline constexpr std::int32_t kMaxZoneId = 99'999;

/// An anti-passback zone.
struct GKDB_ZONEINFO {
    std::int32_t zoneid = kNoZone;
    FixedText<50> zonename;
    std::array<std::uint8_t, 2> padding{};
};
static_assert(sizeof(GKDB_ZONEINFO) == 56 && offsetof(GKDB_ZONEINFO, zonename) == 4);

struct GKDB_ZONELISTROW {
    std::int32_t rowno = 0;
    GKDB_ZONEINFO zone;
};
static_assert(sizeof(GKDB_ZONELISTROW) == 60 && offsetof(GKDB_ZONELISTROW, zone) == 4);

}  // namespace gk::inline protocol
