#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/fixed_text.h"
#include "platform/ole_date.h"

namespace gk::inline protocol {

inline constexpr std::int32_t kMaxServerId = 10'000;

/// One server of a multi-server installation.
struct GKDB_SERVERINFO {
    std::int32_t serverid = 0;
    FixedText<51> serverip;
    std::uint8_t padding1 = 0;
    std::int32_t serverport = 0;
    FixedText<50> servername;
    std::array<std::uint8_t, 2> padding2{};
    std::int32_t status = 0;
    std::int32_t serverversion = 0;
    OleDate regdate;
    FixedText<50> description;
    std::array<std::uint8_t, 14> padding3{};
};
static_assert(sizeof(GKDB_SERVERINFO) == 192 && offsetof(GKDB_SERVERINFO, serverport) == 56 &&
              offsetof(GKDB_SERVERINFO, status) == 112 && offsetof(GKDB_SERVERINFO, description) == 128);

struct GKDB_SERVERLISTROW {
    std::int32_t rowno = 0;
    std::int32_t serverid = 0;
    FixedText<16> serverip;
    std::int32_t serverport = 0;
    FixedText<51> servername;
    std::uint8_t padding1 = 0;
    std::int32_t status = 0;
    std::int32_t serverversion = 0;
    OleDate regdate;
    FixedText<50> description;
    std::array<std::uint8_t, 6> padding2{};
};
static_assert(sizeof(GKDB_SERVERLISTROW) == 152 && offsetof(GKDB_SERVERLISTROW, status) == 80 &&
              offsetof(GKDB_SERVERLISTROW, regdate) == 88);

}  // namespace gk::inline protocol
