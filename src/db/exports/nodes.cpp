#include "db/api/nodes.h"

#include "db/exports/node_key.h"
#include "protocol/terminal_model.h"
#include "protocol/zone_records.h"

namespace gk::db {
namespace {

constexpr NodeStatus kLastStoredStatus = NodeStatus::NumberInUse;
constexpr std::int32_t kMaxHardwareType = 255;

template <class Node>
Fields SlotFields() {
    return {Column("nodename", &Node::nodename), Column("description", &Node::description),
            Column("macaddr", &Node::macaddr), Column("regdate", &Node::regdate), Column("status", &Node::status)};
}

ColumnValues SlotKey(const NodeKey& node) {
    Require(IsValidNodeId(node.nodeid));
    return node.One();
}

ColumnValues StatusValue(NodeStatus status) {
    Require((status >= NodeStatus::Normal && status <= kLastStoredStatus) || status == NodeStatus::None);
    return {{"status", static_cast<std::int32_t>(status)}};
}

template <class Node>
void FillSlot(const CStore& store, const NodeKey& slot, const Node& node) {
    Require(node.regdate.IsValid());
    store.UpdateExisting(HVGK_TERMINAL, store.Values(SlotFields<Node>(), node), SlotKey(slot));
}

void BlankSlot(const CStore& store, const ColumnValues& key) {
    Sql update = UpdateStatement(HVGK_TERMINAL, StatusValue(NodeStatus::None));
    update.text += ", nodename = NULL, description = NULL, macaddr = NULL, regdate = NULL";
    store.Connection().Execute(update.Where(Matching(key)));
}

void ResetStatus(const CStore& store, const ColumnValues& server) {
    store.Update(HVGK_TERMINAL, StatusValue(NodeStatus::None), server);
    store.Connection().Execute(
        UpdateStatement(HVGK_TERMINAL, StatusValue(NodeStatus::Normal), Matching(server).And({"macaddr IS NOT NULL"})));
}

void LoadZones(const CStore& store, std::int32_t nodeid, std::int32_t* zoneid, std::int32_t* zoneid2) {
    store.LoadNumbers(HVGK_TERMINAL, {{"apb_value", zoneid}, {"apb_value2", zoneid2}}, IdKey("nodeid", nodeid));
}

void StoreZones(const CStore& store, std::int32_t nodeid, std::int32_t zoneid, std::int32_t zoneid2) {
    store.Update(HVGK_TERMINAL, {{"apb_value", zoneid}, {"apb_value2", zoneid2}}, SlotKey({nodeid}));
}

}  // namespace

ResultCode GKDB_RegisterNodeInfo(GKDB_HANDLE handle, const GKDB_NODEINFO* node, GKDB_ERRORINFO* error,
                                 std::int32_t commit) {
    return GKDB_UpdateNodeInfo(handle, node ? node->nodeid : kAnyNode, node, error, commit);
}

ResultCode GKDB_UpdateNodeInfo(GKDB_HANDLE handle, std::int32_t nodeid, const GKDB_NODEINFO* node,
                               GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Require(node && node->nodeid != 0);
        FillSlot(store, {nodeid}, *node);
    });
}

ResultCode GKDB_UpdateNodeApb(GKDB_HANDLE handle, std::int32_t nodeid, std::int32_t zoneid, std::int32_t zoneid2,
                              GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) { StoreZones(store, nodeid, zoneid, zoneid2); });
}

ResultCode GKDB_UpdateNodeStatus(GKDB_HANDLE handle, std::int32_t nodeid, NodeStatus status, GKDB_ERRORINFO* error,
                                 std::int32_t commit) {
    return Write(handle, error, commit,
                 [&](const CStore& store) { store.Update(HVGK_TERMINAL, StatusValue(status), SlotKey({nodeid})); });
}

ResultCode GKDB_UpdateNodeHardwareID(GKDB_HANDLE handle, std::int32_t nodeid, std::int32_t hardwareid,
                                     GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Require(hardwareid >= 1 && hardwareid <= kMaxHardwareType);
        store.Update(HVGK_TERMINAL, {{"hardwareid", hardwareid}}, SlotKey({nodeid}));
    });
}

ResultCode GKDB_ResetAllNodeStatus(GKDB_HANDLE handle, GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [](const CStore& store) { ResetStatus(store, {}); });
}

ResultCode GKDB_DeleteNodeInfo(GKDB_HANDLE handle, std::int32_t nodeid, std::int32_t force, GKDB_ERRORINFO* error,
                               std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        std::int32_t zoneid = kNoZone;
        std::int32_t zoneid2 = kNoZone;
        LoadZones(store, nodeid, &zoneid, &zoneid2);
        Require(zoneid == kNoZone && zoneid2 == kNoZone, GKDBSVR_ERR_TERMINAL_APBZONE);

        const ColumnValues key = SlotKey({nodeid});
        ReleaseLinks(store, key, force, {HVGK_UPDATE_LIST, HVGK_TERMINALSYNC});
        BlankSlot(store, key);
        StoreZones(store, nodeid, kNoZone, kNoZone);  // They may have been NULL.
    });
}

ResultCode GKDB_GetNodeInfo(GKDB_HANDLE handle, std::int32_t nodeid, GKDB_NODEINFO* node, GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        using Node = GKDB_NODEINFO;
        const Fields more = {Column("nodeid", &Node::nodeid), Column("apb_value", &Node::apb_value),
                             Column("apb_value2", &Node::apb_value2)};
        store.Load(HVGK_TERMINAL, SlotFields<Node>() + more, IdKey("nodeid", nodeid), node);
    });
}

ResultCode GKDB_GetHardwareID(GKDB_HANDLE handle, std::int32_t nodeid, std::int32_t* hardwareid,
                              GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        // The terminal link has a place for one more than there are slots; that number has no data.
        Require(nodeid >= 1 && nodeid <= kMaxNodeId + 1 && hardwareid);
        store.LoadNumbers(HVGK_TERMINAL, {{"hardwareid", hardwareid}}, {{"nodeid", nodeid}});
    });
}

ResultCode GKDB_GetNodeAPBValue(GKDB_HANDLE handle, std::int32_t nodeid, std::int32_t* zoneid, std::int32_t* zoneid2,
                                GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) { LoadZones(store, nodeid, zoneid, zoneid2); });
}

ResultCode GKDB_RegisterNodeInfoENT(GKDB_HANDLE handle, const GKDB_NODEINFOENT* node, GKDB_ERRORINFO* error,
                                    std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Require(node != nullptr);
        FillSlot(store, {node->nodeid, node->serverid}, *node);
    });
}

ResultCode GKDB_UpdateNodeInfoENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid,
                                  const GKDB_NODEINFOENT* node, GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        FillSlot(store, {nodeid, serverid}, Required(node));
    });
}

ResultCode GKDB_UpdateNodeStatusENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid, NodeStatus status,
                                    GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        store.Update(HVGK_TERMINAL, StatusValue(status), IdKey("serverid", serverid) + SlotKey({nodeid}));
    });
}

ResultCode GKDB_ResetAllNodeStatusENT(GKDB_HANDLE handle, std::int32_t serverid, GKDB_ERRORINFO* error,
                                      std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) { ResetStatus(store, IdKey("serverid", serverid)); });
}

ResultCode GKDB_DeleteNodeInfoENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid, std::int32_t force,
                                  GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        const ColumnValues key = SlotKey({nodeid, serverid});
        ReleaseLinks(store, key, force, {HVGK_TERMINALSYNC});
        BlankSlot(store, key);
    });
}

ResultCode GKDB_GetNodeInfoENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid, GKDB_NODEINFOENT* node,
                               GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        using Node = GKDB_NODEINFOENT;
        const Fields key = {Column("serverid", &Node::serverid), Column("nodeid", &Node::nodeid)};
        store.Load(HVGK_TERMINAL, key + SlotFields<Node>(), NodeKey{nodeid, serverid}.One(), node);
    });
}

ResultCode GKDB_DeleteNodeListENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t force, GKDB_ERRORINFO* error,
                                  std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        const ColumnValues key = {{"serverid", serverid}};
        ReleaseLinks(store, key, force, {HVGK_TERMINALSYNC});
        store.Delete(HVGK_TERMINAL, key);
    });
}

}  // namespace gk::db
