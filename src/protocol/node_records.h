#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/fixed_text.h"
#include "platform/ole_date.h"
#include "protocol/terminal_records.h"

namespace gk::inline protocol {

/// A terminal. The database does not hold the fields marked live: the server fills them from the connection.
struct GKDB_NODEINFO {
    std::int32_t nodeid = 0;
    FixedText<51> nodename;
    FixedText<50> description;
    std::array<std::uint8_t, 7> padding{};
    OleDate regdate;
    HardwareAddress macaddr{};
    FixedText<18> ipaddr;  ///< Live.
    NodeStatus status = NodeStatus::Normal;
    std::uint32_t status_ext = 0;       ///< Live: the word of flags.
    std::int32_t fw_version = 0;        ///< Live.
    std::int32_t fw_minor_version = 0;  ///< Live.
    std::int32_t reserved = 0;
    std::int32_t apb_value = 0;  ///< The anti-passback zones of the terminal; 0 for none.
    std::int32_t apb_value2 = 0;
    std::uint32_t hardwareid = 0;  ///< Live.
};
static_assert(sizeof(GKDB_NODEINFO) == 176 && offsetof(GKDB_NODEINFO, regdate) == 112 &&
              offsetof(GKDB_NODEINFO, ipaddr) == 126 && offsetof(GKDB_NODEINFO, status) == 144 &&
              offsetof(GKDB_NODEINFO, apb_value) == 164);

/// A terminal of a multi-server installation. The database holds nothing behind `macaddr` except the status.
struct GKDB_NODEINFOENT {
    std::int32_t serverid = 0;
    std::int32_t nodeid = 0;
    FixedText<51> nodename;
    FixedText<50> description;
    std::array<std::uint8_t, 3> padding{};
    OleDate regdate;
    HardwareAddress macaddr{};
    FixedText<18> ipaddr;
    NodeStatus status = NodeStatus::Normal;
    std::uint32_t status_ext = 0;
    std::int32_t fw_version = 0;
    std::int32_t fw_minor_version = 0;
    std::int32_t reserved = 0;
    std::int32_t apb_value = 0;
    std::int32_t apb_value2 = 0;
    std::uint32_t hardwareid = 0;
};
static_assert(sizeof(GKDB_NODEINFOENT) == 176 && offsetof(GKDB_NODEINFOENT, description) == 59 &&
              offsetof(GKDB_NODEINFOENT, regdate) == 112 && offsetof(GKDB_NODEINFOENT, status) == 144);

/// A user whose template a terminal is still to be sent.
struct GKDB_UPDATELISTROW {
    std::int32_t rowno = 0;
    std::int32_t nodeid = 0;
    FixedText<16> userid;
};
static_assert(sizeof(GKDB_UPDATELISTROW) == 24);

}  // namespace gk::inline protocol
