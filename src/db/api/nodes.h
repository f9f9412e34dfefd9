#pragma once

#include <cstdint>

#include "db/api/types.h"
#include "protocol/node_lists.h"
#include "protocol/node_records.h"

// Every terminal has a slot that comes with the database. Registering fills it and deleting blanks it.

namespace gk::db {
extern "C" {

/// Stores name, description, hardware address, date and status.
GK_EXPORT ResultCode GKDB_RegisterNodeInfo(GKDB_HANDLE handle, const GKDB_NODEINFO* node, GKDB_ERRORINFO* error,
                                           std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateNodeInfo(GKDB_HANDLE handle, std::int32_t nodeid, const GKDB_NODEINFO* node,
                                         GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateNodeApb(GKDB_HANDLE handle, std::int32_t nodeid, std::int32_t zoneid,
                                        std::int32_t zoneid2, GKDB_ERRORINFO* error, std::int32_t commit);

/// Takes the states from 0 to 13, and `None` for an empty slot.
GK_EXPORT ResultCode GKDB_UpdateNodeStatus(GKDB_HANDLE handle, std::int32_t nodeid, NodeStatus status,
                                           GKDB_ERRORINFO* error, std::int32_t commit);

/// The hardware type must lie between 1 and 255.
GK_EXPORT ResultCode GKDB_UpdateNodeHardwareID(GKDB_HANDLE handle, std::int32_t nodeid, std::int32_t hardwareid,
                                               GKDB_ERRORINFO* error, std::int32_t commit);

/// Slots with a hardware address become `Normal`, the others `None`.
GK_EXPORT ResultCode GKDB_ResetAllNodeStatus(GKDB_HANDLE handle, GKDB_ERRORINFO* error, std::int32_t commit);

/// A terminal in a zone gives `GKDBSVR_ERR_TERMINAL_APBZONE`. With force its links, update-list rows and queue rows go
/// too. Without, a link gives `GKDBSVR_ERR_TERMINALUSER_EXIST`.
GK_EXPORT ResultCode GKDB_DeleteNodeInfo(GKDB_HANDLE handle, std::int32_t nodeid, std::int32_t force,
                                         GKDB_ERRORINFO* error, std::int32_t commit);

GK_EXPORT ResultCode GKDB_GetNodeInfo(GKDB_HANDLE handle, std::int32_t nodeid, GKDB_NODEINFO* node,
                                      GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetHardwareID(GKDB_HANDLE handle, std::int32_t nodeid, std::int32_t* hardwareid,
                                        GKDB_ERRORINFO* error);

/// Either zone may be null.
GK_EXPORT ResultCode GKDB_GetNodeAPBValue(GKDB_HANDLE handle, std::int32_t nodeid, std::int32_t* zoneid,
                                          std::int32_t* zoneid2, GKDB_ERRORINFO* error);

GK_EXPORT ResultCode GKDB_RegisterNodeInfoENT(GKDB_HANDLE handle, const GKDB_NODEINFOENT* node, GKDB_ERRORINFO* error,
                                              std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateNodeInfoENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid,
                                            const GKDB_NODEINFOENT* node, GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_UpdateNodeStatusENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid,
                                              NodeStatus status, GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_ResetAllNodeStatusENT(GKDB_HANDLE handle, std::int32_t serverid, GKDB_ERRORINFO* error,
                                                std::int32_t commit);
GK_EXPORT ResultCode GKDB_DeleteNodeInfoENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid,
                                            std::int32_t force, GKDB_ERRORINFO* error, std::int32_t commit);
GK_EXPORT ResultCode GKDB_GetNodeInfoENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid,
                                         GKDB_NODEINFOENT* node, GKDB_ERRORINFO* error);

/// Removes the slots of a server altogether.
GK_EXPORT ResultCode GKDB_DeleteNodeListENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t force,
                                            GKDB_ERRORINFO* error, std::int32_t commit);

// The layout of `rows` depends on the list type; see `NodeListType`.
GK_EXPORT ResultCode GKDB_GetNodeCount(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count,
                                       GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenNodeList(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count,
                                       GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetNodeList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                      void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetNodeListEx(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t start,
                                        std::int32_t max, void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_CloseNodeList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO* error);

GK_EXPORT ResultCode GKDB_GetNodeCountENT(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count,
                                          GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenNodeListENT(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count,
                                          GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetNodeListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                         void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetNodeListExENT(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t start,
                                           std::int32_t max, void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);

// The lists for operators whose privilege has a scope. Only the search type decides whether the scope applies.
GK_EXPORT ResultCode GKDB_GetPrivNodeCount(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count,
                                           GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenPrivNodeList(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count,
                                           GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetPrivNodeList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start,
                                          std::int32_t max, void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetPrivNodeListEx(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t start,
                                            std::int32_t max, void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_ClosePrivNodeList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO* error);

GK_EXPORT ResultCode GKDB_GetPrivNodeCountENT(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count,
                                              GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_OpenPrivNodeListENT(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count,
                                              GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetPrivNodeListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start,
                                             std::int32_t max, void* rows, std::int32_t* fetched,
                                             GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_GetPrivNodeListExENT(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t start,
                                               std::int32_t max, void* rows, std::int32_t* fetched,
                                               GKDB_ERRORINFO* error);
GK_EXPORT ResultCode GKDB_ClosePrivNodeListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO* error);

}  // extern "C"
}  // namespace gk::db
