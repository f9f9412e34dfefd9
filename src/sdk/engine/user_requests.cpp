#include "sdk/engine/sdk_request_engine.h"
#include "sdk/rows/layouts.h"

namespace gk::sdk {

ResultCode CSdkRequestEngine::GetUserCount(const GKDB_USERQUERY& query, std::int32_t& count) {
    return Call(PVREQ_GET_USER_COUNT, query).Read(count);
}

ResultCode CSdkRequestEngine::GetUserList(const GKDB_USERQUERY& query, ListWindow window, RowBlock& rows) {
    return FetchRows(UserLayout(query.listtype), window, ChunkBytes(), rows,
                     [&](ListWindow part) { return Call(PVREQ_GET_USER_LIST, query, part); });
}

ResultCode CSdkRequestEngine::GetUserInfo(std::string_view userId, GKDB_USERINFO& user) {
    return Call(PVREQ_GET_USER_INFO, userId).Read(user);
}

ResultCode CSdkRequestEngine::GetUserFPData(std::string_view userId, GKDB_USERFPINFO& fingerprint) {
    return Call(PVREQ_GET_USER_FP_DATA, userId).Read(fingerprint);
}

ResultCode CSdkRequestEngine::RegisterUserInfo(const GKDB_USERINFO& user, const GKDB_USERFPINFO& fingerprint) {
    return Call(PVREQ_REGISTER_USER_INFO, Login().privilege.privid, user, fingerprint).Result();
}

ResultCode CSdkRequestEngine::UpdateUserInfo(std::string_view userId, const GKDB_USERINFO& user,
                                             TerminalCounts& counts) {
    return Call(PVREQ_UPDATE_USER_INFO, userId, user).Read(counts);
}

ResultCode CSdkRequestEngine::UpdateUserFPData(std::string_view userId, const GKDB_USERFPINFO& fingerprint,
                                               TerminalCounts& counts) {
    return Call(PVREQ_UPDATE_USER_FP_DATA, userId, fingerprint).Read(counts);
}

ResultCode CSdkRequestEngine::DeleteUserInfo(std::string_view userId, bool force, TerminalCounts& counts) {
    return Call(PVREQ_DELETE_USER_INFO, userId, force).Read(counts);
}

ResultCode CSdkRequestEngine::GetValidUserID(std::string_view searchFrom, GKUserID& userId) {
    return Call(PVREQ_GET_VALID_USER_ID, searchFrom).Read(userId);
}

ResultCode CSdkRequestEngine::CheckUserExist(std::string_view userId, bool& exists) {
    return Call(PVREQ_CHECK_USER_EXIST, userId).Read(exists);
}

ResultCode CSdkRequestEngine::CheckEnrollFP(std::string_view userId, const GKDB_USERFPINFO& fingerprint, bool& unique) {
    return Call(PVREQ_CHECK_ENROLL_FP, userId, fingerprint).Read(unique);
}

ResultCode CSdkRequestEngine::GetUserFPImage(std::string_view userId, std::int32_t finger, const ImageFile& file,
                                             ImageSize& size) {
    ImageSize received;
    const ResultCode code = SaveImage(Call(PVREQ_GET_USER_FP_IMAGE, userId, finger), file, received);
    if (code == kOk) size = received;
    return code;
}

ResultCode CSdkRequestEngine::SetUserFPImage(std::string_view userId, std::int32_t finger, ImageSize size,
                                             std::string_view path) {
    // Before the file is read, for the caller may name a device that never ends.
    if (size.PixelCount() > kMaxUserImagePixels) return GKPVAPI_ERROR_INVALIDIMGAEFORMAT;
    GreyImage image{.size = size};
    if (const ResultCode code = ReadRawImage(path, image)) return code;
    return Call(PVREQ_SET_USER_FP_IMAGE, userId, finger, image).Result();
}

ResultCode CSdkRequestEngine::GetGroupCount(const GKDB_GROUPQUERY& query, std::int32_t& count) {
    return Call(PVREQ_GET_GROUP_COUNT, query).Read(count);
}

ResultCode CSdkRequestEngine::GetGroupList(const GKDB_GROUPQUERY& query, ListWindow window, RowBlock& rows) {
    return FetchRows(GroupLayout(query.listtype), window, kUnchunked, rows,
                     [&](ListWindow part) { return Call(PVREQ_GET_GROUP_LIST, query, part); });
}

ResultCode CSdkRequestEngine::GetGroupInfo(std::int32_t group, GKDB_GROUPINFO& record) {
    return Call(PVREQ_GET_GROUP_INFO, group).Read(record);
}

ResultCode CSdkRequestEngine::RegisterGroupInfo(const GKDB_GROUPINFO& record) {
    return Call(PVREQ_REGISTER_GROUP_INFO, record).Result();
}

ResultCode CSdkRequestEngine::UpdateGroupInfo(std::int32_t group, const GKDB_GROUPINFO& record) {
    return Call(PVREQ_UPDATE_GROUP_INFO, group, record).Result();
}

ResultCode CSdkRequestEngine::DeleteGroupInfo(std::int32_t group, bool force, TerminalCounts& counts) {
    return Call(PVREQ_DELETE_GROUP_INFO, group, force).Read(counts);
}

ResultCode CSdkRequestEngine::GetPrivCount(const GKDB_PRIVQUERY& query, std::int32_t& count) {
    return Call(PVREQ_GET_PRIV_COUNT, query).Read(count);
}

ResultCode CSdkRequestEngine::GetPrivList(const GKDB_PRIVQUERY& query, ListWindow window, RowBlock& rows) {
    return FetchRows(&PrivilegeLayout(), window, kUnchunked, rows,
                     [&](ListWindow part) { return Call(PVREQ_GET_PRIV_LIST, query, part); });
}

ResultCode CSdkRequestEngine::GetPrivInfo(std::int32_t privilege, GKDB_PRIVINFO& record) {
    return Call(PVREQ_GET_PRIV_INFO, privilege).Read(record);
}

ResultCode CSdkRequestEngine::GetValidPrivID(std::int32_t& privilege) {
    return Call(PVREQ_GET_VALID_PRIV_ID).Read(privilege);
}

ResultCode CSdkRequestEngine::RegisterPrivInfo(const GKDB_PRIVINFO& record) {
    return Call(PVREQ_REGISTER_PRIV_INFO, record).Result();
}

ResultCode CSdkRequestEngine::UpdatePrivInfo(const GKDB_PRIVINFO& record) {
    return Call(PVREQ_UPDATE_PRIV_INFO, record).Result();
}

ResultCode CSdkRequestEngine::DeletePrivInfo(std::int32_t privilege, bool force) {
    return Call(PVREQ_DELETE_PRIV_INFO, privilege, force).Result();
}

ResultCode CSdkRequestEngine::AddUserToPrivUser(std::int32_t privilege, std::string_view userId,
                                                TerminalCounts& counts) {
    return Call(PVREQ_ADD_USER_TO_PRIV_USER, privilege, userId).Read(counts);
}

ResultCode CSdkRequestEngine::RemoveUserFromPrivUser(std::int32_t privilege, std::string_view userId,
                                                     TerminalCounts& counts) {
    return Call(PVREQ_REMOVE_USER_FROM_PRIV_USER, privilege, userId).Read(counts);
}

ResultCode CSdkRequestEngine::AddNodeToPrivNode(std::int32_t privilege, NodeId node, TerminalCounts& counts) {
    return Call(PVREQ_ADD_NODE_TO_PRIV_NODE, privilege, node).Read(counts);
}

ResultCode CSdkRequestEngine::RemoveNodeFromPrivNode(std::int32_t privilege, NodeId node, TerminalCounts& counts) {
    return Call(PVREQ_REMOVE_NODE_FROM_PRIV_NODE, privilege, node).Read(counts);
}

}  // namespace gk::sdk
