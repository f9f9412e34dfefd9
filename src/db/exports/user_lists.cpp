#include "db/lists/user_lists.h"

#include "db/api/users.h"

namespace gk::db {

ResultCode GKDB_GetUserCount(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count, GKDB_ERRORINFO*) {
    return CountList(handle, UserList(query), count);
}

ResultCode GKDB_OpenUserList(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count,
                             GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, UserList(query), count, list, error);
}

ResultCode GKDB_GetUserList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max, void* rows,
                            std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::Users, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetUserListEx(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t start, std::int32_t max,
                              void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return ReadList(handle, UserList(query), {start, max, rows, fetched}, error);
}

ResultCode GKDB_CloseUserList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO*) {
    return CloseList(handle, list);
}

ResultCode GKDB_GetUserCountENT(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count, GKDB_ERRORINFO*) {
    return CountList(handle, UserListENT(query), count);
}

ResultCode GKDB_OpenUserListENT(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count,
                                GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, UserListENT(query), count, list, error);
}

ResultCode GKDB_GetUserListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                               void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::UsersENT, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetUserListExENT(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t start, std::int32_t max,
                                 void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return ReadList(handle, UserListENT(query), {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetPrivUserCount(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count,
                                 GKDB_ERRORINFO*) {
    return CountList(handle, ScopedUserList(query), count);
}

ResultCode GKDB_OpenPrivUserList(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count,
                                 GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, ScopedUserList(query), count, list, error);
}

ResultCode GKDB_GetPrivUserList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::ScopedUsers, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetPrivUserListEx(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t start, std::int32_t max,
                                  void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return ReadList(handle, ScopedUserList(query), {start, max, rows, fetched}, error);
}

ResultCode GKDB_ClosePrivUserList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO*) {
    return CloseList(handle, list);
}

ResultCode GKDB_GetPrivUserCountENT(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count,
                                    GKDB_ERRORINFO*) {
    return CountList(handle, ScopedUserListENT(query), count);
}

ResultCode GKDB_OpenPrivUserListENT(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t* count,
                                    GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, ScopedUserListENT(query), count, list, error);
}

ResultCode GKDB_GetPrivUserListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                                   void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::ScopedUsersENT, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetPrivUserListExENT(GKDB_HANDLE handle, const GKDB_USERQUERY* query, std::int32_t start,
                                     std::int32_t max, void* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return ReadList(handle, ScopedUserListENT(query), {start, max, rows, fetched}, error);
}

ResultCode GKDB_ClosePrivUserListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO*) {
    return CloseList(handle, list);
}

}  // namespace gk::db
