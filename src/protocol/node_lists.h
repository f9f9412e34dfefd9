#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/fixed_text.h"
#include "platform/ole_date.h"
#include "protocol/list_query.h"
#include "protocol/node_records.h"

namespace gk::inline protocol {

// The terminal lists come in the same four families as the user lists. The database leaves the address, the word of
// flags, the firmware versions and the hardware type of a row 0: the server fills them from the connection.

/// With the row of the plain and the scoped family. The multi-server rows end in ENT.
enum class NodeListType : std::int32_t {
    Terminals = 0,          ///< `GKDB_NODELISTROW`
    Links = 1,              ///< `NodeLinkRow`: one for each link between a terminal and a user.
    SyncQueue = 2,          ///< `NodeSyncRow`
    States = 3,             ///< `NodeStateRow`
    SyncCounts = 4,         ///< `NodeSyncCountRow`: one for each terminal that has users queued.
    LinkStates = 5,         ///< `NodeLinkStateRow`
    ScopeNames = 6,         ///< `NodeNameRow`: one for each terminal in each privilege's scope.
    Names = 7,              ///< `NodeNameRow`
    LinksWithTimezone = 8,  ///< `NodeLinkTimezoneRow`; not in the multi-server families.
};

/// "User" takes the keyword as the link's user. The searches that speak of a scope, and the one of 12, belong to the
/// scoped families; those from 14 to 18 to the plain one. Elsewhere they select every row or are refused.
enum class NodeSearch : std::int32_t {
    Registered = 0,  ///< Every slot that is not empty.
    ById = 1,
    NamePrefix = 2,
    Status = 3,
    User = 4,
    UserSaved = 5,
    UserUnsaved = 6,
    Named = 7,  ///< Multi-server: the registered terminals that have a name.
    EverySlot = 8,
    InScopeOf = 9,  ///< The keyword is a privilege.
    UserUnsavedInScope = 10,
    UserSavedInScope = 11,
    RegisteredAnywhere = 12,
    ByIdInScope = 13,
    CardTerminals = 14,
    FingerprintTerminals = 15,
    UserOnCardTerminals = 16,
    UserSavedOnFingerprintTerminals = 17,
    UserUnsavedOnFingerprintTerminals = 18,
    FingerprintTerminalsInScopeOf = 19,  ///< The keyword is a privilege.
    UserSavedOnFingerprintTerminalsInScope = 20,
    UserUnsavedOnFingerprintTerminalsInScope = 21,
};

enum class NodeSortKey : std::int32_t { ById = 0, Name = 1, Status = 2, EventTime = 3, ServerIdENT = 4 };

struct GKDB_NODEQUERY {
    std::int32_t privid = 0;  ///< The privilege whose scope the scoped families use.
    NodeListType listtype = NodeListType::Terminals;
    NodeSearch searchtype = NodeSearch::Registered;
    FixedText<56> keyword;
    NodeSortKey sortkey = NodeSortKey::ById;
    SortOrder sortorder = SortOrder::Ascending;
    FixedText<52> serverid;  ///< Multi-server: in decimal, or empty for every server.
};
static_assert(sizeof(GKDB_NODEQUERY) == 128 && offsetof(GKDB_NODEQUERY, sortkey) == 68 &&
              offsetof(GKDB_NODEQUERY, serverid) == 76);

struct GKDB_NODELISTROW {
    std::int32_t rowno = 0;
    std::int32_t nodeid = 0;
    FixedText<51> nodename;
    FixedText<50> description;
    FixedText<19> ipaddr;
    NodeStatus status = NodeStatus::Normal;
    std::int32_t fw_version = 0;
    std::int32_t fw_minor_version = 0;
    std::int32_t apb_value = 0;
    std::int32_t apb_value2 = 0;
    std::uint32_t hardwareid = 0;
};
static_assert(sizeof(GKDB_NODELISTROW) == 152 && offsetof(GKDB_NODELISTROW, ipaddr) == 109 &&
              offsetof(GKDB_NODELISTROW, status) == 128 && offsetof(GKDB_NODELISTROW, apb_value) == 140);

struct NodeStateRow {
    std::int32_t rowno = 0;
    std::int32_t nodeid = 0;
    FixedText<51> nodename;
    FixedText<50> description;
    FixedText<19> ipaddr;
    NodeStatus status = NodeStatus::Normal;
    std::uint32_t status_ext = 0;
    std::int32_t fw_version = 0;
    std::int32_t fw_minor_version = 0;
    std::int32_t reserved = 0;
    std::int32_t apb_value = 0;
    std::int32_t apb_value2 = 0;
    std::uint32_t hardwareid = 0;
};
static_assert(sizeof(NodeStateRow) == 160 && offsetof(NodeStateRow, status) == 128 &&
              offsetof(NodeStateRow, apb_value) == 148);

struct NodeLinkRow {
    std::int32_t rowno = 0;
    FixedText<16> userid;
    std::int32_t nodeid = 0;
    FixedText<51> nodename;
    std::uint8_t padding = 0;
    std::int32_t master = 0;
    NodeStatus status = NodeStatus::Normal;
    std::int32_t reserve = 0;
};
static_assert(sizeof(NodeLinkRow) == 88 && offsetof(NodeLinkRow, master) == 76);

struct NodeLinkStateRow {
    std::int32_t rowno = 0;
    FixedText<16> userid;
    std::int32_t nodeid = 0;
    FixedText<51> nodename;
    std::uint8_t padding = 0;
    std::int32_t master = 0;
    NodeStatus status = NodeStatus::Normal;
    std::int32_t reserve = 0;
    std::int32_t saved = 0;
    std::uint32_t status_ext = 0;
    std::uint32_t hardwareid = 0;
};
static_assert(sizeof(NodeLinkStateRow) == 100 && offsetof(NodeLinkStateRow, saved) == 88);

struct NodeLinkTimezoneRow {
    std::int32_t rowno = 0;
    FixedText<16> userid;
    std::int32_t nodeid = 0;
    FixedText<51> nodename;
    std::uint8_t padding = 0;
    std::int32_t master = 0;
    NodeStatus status = NodeStatus::Normal;
    std::int32_t reserve = 0;
    std::int32_t saved = 0;
    std::uint32_t status_ext = 0;
    std::int32_t tzcode = 0;
    std::uint32_t hardwareid = 0;
};
static_assert(sizeof(NodeLinkTimezoneRow) == 104 && offsetof(NodeLinkTimezoneRow, tzcode) == 96);

struct NodeSyncRow {
    std::int32_t rowno = 0;
    FixedText<16> userid;
    std::int32_t nodeid = 0;
    OleDate eventtime;
    NodeStatus status = NodeStatus::Normal;
    std::int32_t padding = 0;
};
static_assert(sizeof(NodeSyncRow) == 40 && offsetof(NodeSyncRow, status) == 32);

struct NodeSyncCountRow {
    std::int32_t rowno = 0;
    std::int32_t nodeid = 0;
    std::int32_t count = 0;
    std::array<std::uint8_t, 8> padding{};
};
static_assert(sizeof(NodeSyncCountRow) == 20);

struct NodeNameRow {
    std::int32_t rowno = 0;
    std::int32_t nodeid = 0;
    FixedText<51> nodename;
    std::uint8_t padding = 0;
    NodeStatus status = NodeStatus::Normal;
    std::uint32_t status_ext = 0;
    std::uint32_t hardwareid = 0;
};
static_assert(sizeof(NodeNameRow) == 72 && offsetof(NodeNameRow, status) == 60);

struct NodeRowENT {
    std::int32_t rowno = 0;
    std::int32_t serverid = 0;
    std::int32_t nodeid = 0;
    FixedText<51> nodename;
    FixedText<50> description;
    FixedText<19> ipaddr;
    NodeStatus status = NodeStatus::Normal;
    std::int32_t fw_version = 0;
    std::int32_t fw_minor_version = 0;
    std::int32_t padding = 0;
};
static_assert(sizeof(NodeRowENT) == 148 && offsetof(NodeRowENT, ipaddr) == 113 && offsetof(NodeRowENT, status) == 132);

struct NodeStateRowENT {
    std::int32_t rowno = 0;
    std::int32_t serverid = 0;
    std::int32_t nodeid = 0;
    FixedText<51> nodename;
    FixedText<50> description;
    FixedText<19> ipaddr;
    NodeStatus status = NodeStatus::Normal;
    std::uint32_t status_ext = 0;
    std::int32_t fw_version = 0;
    std::int32_t fw_minor_version = 0;
    std::array<std::uint8_t, 8> padding{};
};
static_assert(sizeof(NodeStateRowENT) == 156 && offsetof(NodeStateRowENT, status) == 132);

struct NodeLinkRowENT {
    std::int32_t rowno = 0;
    FixedText<16> userid;
    std::int32_t serverid = 0;
    std::int32_t nodeid = 0;
    FixedText<51> nodename;
    std::uint8_t padding = 0;
    std::int32_t master = 0;
    NodeStatus status = NodeStatus::Normal;
    std::int32_t reserve = 0;
};
static_assert(sizeof(NodeLinkRowENT) == 92 && offsetof(NodeLinkRowENT, master) == 80);

struct NodeLinkStateRowENT {
    std::int32_t rowno = 0;
    std::int32_t serverid = 0;
    FixedText<16> userid;
    std::int32_t nodeid = 0;
    FixedText<51> nodename;
    std::uint8_t padding = 0;
    std::int32_t master = 0;
    NodeStatus status = NodeStatus::Normal;
    std::int32_t reserve = 0;
    std::int32_t saved = 0;
};
static_assert(sizeof(NodeLinkStateRowENT) == 96 && offsetof(NodeLinkStateRowENT, master) == 80);

struct NodeSyncRowENT {
    std::int32_t rowno = 0;
    FixedText<16> userid;
    std::int32_t serverid = 0;
    std::int32_t nodeid = 0;
    std::int32_t padding1 = 0;
    OleDate eventtime;
    NodeStatus status = NodeStatus::Normal;
    std::int32_t padding2 = 0;
};
static_assert(sizeof(NodeSyncRowENT) == 48 && offsetof(NodeSyncRowENT, status) == 40);

struct NodeSyncCountRowENT {
    std::int32_t rowno = 0;
    std::int32_t serverid = 0;
    std::int32_t nodeid = 0;
    std::int32_t count = 0;
    std::array<std::uint8_t, 8> padding{};
};
static_assert(sizeof(NodeSyncCountRowENT) == 24);

struct NodeNameRowENT {
    std::int32_t rowno = 0;
    std::int32_t serverid = 0;
    std::int32_t nodeid = 0;
    FixedText<51> nodename;
    std::uint8_t padding = 0;
    NodeStatus status = NodeStatus::Normal;
    std::uint32_t status_ext = 0;
};
static_assert(sizeof(NodeNameRowENT) == 72 && offsetof(NodeNameRowENT, status) == 64);

/// The size of a row, or 0 for an unknown list type.
constexpr std::size_t NodeRowSize(NodeListType type) {
    return RowSizeOf<GKDB_NODELISTROW, NodeLinkRow, NodeSyncRow, NodeStateRow, NodeSyncCountRow, NodeLinkStateRow,
                     NodeNameRow, NodeNameRow, NodeLinkTimezoneRow>(type);
}

}  // namespace gk::inline protocol
