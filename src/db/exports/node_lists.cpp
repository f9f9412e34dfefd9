#include "db/lists/node_lists.h"

#include "db/api/nodes.h"

namespace gk::db {

ResultCode GKDB_GetNodeCount(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count, GKDB_ERRORINFO*) {
    return CountList(handle, NodeList(query), count);
}

ResultCode GKDB_OpenNodeList(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count,
                             GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, NodeList(query), count, list, error);
}

ResultCode GKDB_GetNodeList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max, void* rows,
                            std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::Nodes, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetNodeListEx(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t start, std::int32_t max,
                              void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return ReadList(handle, NodeList(query), {start, max, rows, fetched}, error);
}

ResultCode GKDB_CloseNodeList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO*) {
    return CloseList(handle, list);
}

ResultCode GKDB_GetNodeCountENT(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count, GKDB_ERRORINFO*) {
    return CountList(handle, NodeListENT(query), count);
}

ResultCode GKDB_OpenNodeListENT(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count,
                                GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, NodeListENT(query), count, list, error);
}

ResultCode GKDB_GetNodeListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                               void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::NodesENT, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetNodeListExENT(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t start, std::int32_t max,
                                 void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return ReadList(handle, NodeListENT(query), {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetPrivNodeCount(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count,
                                 GKDB_ERRORINFO*) {
    return CountList(handle, ScopedNodeList(query), count);
}

ResultCode GKDB_OpenPrivNodeList(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count,
                                 GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, ScopedNodeList(query), count, list, error);
}

ResultCode GKDB_GetPrivNodeList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::Nodes, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetPrivNodeListEx(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t start, std::int32_t max,
                                  void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return ReadList(handle, ScopedNodeList(query), {start, max, rows, fetched}, error);
}

ResultCode GKDB_ClosePrivNodeList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO*) {
    return CloseList(handle, list);
}

ResultCode GKDB_GetPrivNodeCountENT(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count,
                                    GKDB_ERRORINFO*) {
    return CountList(handle, ScopedNodeListENT(query), count);
}

ResultCode GKDB_OpenPrivNodeListENT(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t* count,
                                    GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, ScopedNodeListENT(query), count, list, error);
}

ResultCode GKDB_GetPrivNodeListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                   void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::NodesENT, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetPrivNodeListExENT(GKDB_HANDLE handle, const GKDB_NODEQUERY* query, std::int32_t start,
                                     std::int32_t max, void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return ReadList(handle, ScopedNodeListENT(query), {start, max, rows, fetched}, error);
}

ResultCode GKDB_ClosePrivNodeListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO*) {
    return CloseList(handle, list);
}

}  // namespace gk::db
