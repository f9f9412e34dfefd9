#include "server/console_port/generic_handlers.h"
#include "server/console_port/route.h"

namespace gk::server::console_port {
namespace {

constexpr CRequirement kOthersMessages{Area::User, Right::Edit};

/// Any operator writes his own messages; those of other users, and the one for everybody, need the right to edit
/// users.
ResultCode MayWrite(const Request& request, std::string_view userId) {
    return request.console.IsOperator(userId) ? kOk : request.console.Check(kOthersMessages);
}

ResultCode MayWriteRecord(const Request& request) {
    return MayWrite(request, request.Peek().ReadPadded<GKDB_CUSTOMMESSAGE>().userid.View());
}

ResultCode MayDelete(const Request& request) {
    return MayWrite(request, request.Peek().ReadText());
}

ResultCode MessageResult(ResultCode result) {
    return result == GKDBSVR_ERR_DATA_DUPLICATED ? GKSERVER_ERROR_MESSAGEDATEEXIST : result;
}

/// A message waits for no user: one registered later under that id would be shown it, and no screen reaches it before.
/// The user is checked after the message is written, whose transaction keeps every other writer out until it ends.
ResultCode RegisterMessage(Request& request) {
    const auto message = request.arguments.ReadPadded<GKDB_CUSTOMMESSAGE>();
    CTransaction transaction(request.Database());
    ResultCode result = db::GKDB_RegisterCustomMessage(request.Db(), &message, nullptr, db::kLeaveOpen);
    if (result == kOk && !message.userid.Empty()) result = UserExists(request, message.userid.String().c_str());
    return MessageResult(transaction.Finish(result));
}

ResultCode UpdateMessage(Request& request) {
    return MessageResult(Put<db::GKDB_UpdateCustomMessage>(request));
}

/// An empty date stands for all of the user's messages, and a missing one must not.
ResultCode DeleteMessages(Request& request) {
    const std::string userId = request.ReadString();
    const std::string date = request.ReadString();
    if (!request.arguments.Ok()) return kBadRequest;
    return db::GKDB_DeleteCustomMessageInfo(request.Db(), userId.c_str(), date.c_str(), nullptr, db::kCommit);
}

constexpr Route kRoutes[] = {
    {.id = PVREQ_REGISTER_CUSTOM_MESSAGE, .gates = {MayWriteRecord}, .handle = RegisterMessage},
    {.id = PVREQ_UPDATE_CUSTOM_MESSAGE, .gates = {MayWriteRecord}, .handle = UpdateMessage},
    {.id = PVREQ_DELETE_MESSAGE_INFO, .gates = {MayDelete, NoUserUpdate}, .handle = DeleteMessages},
    {.id = PVREQ_GET_MESSAGE_COUNT, .handle = Get<db::GKDB_GetCustomMessageCount>},
    {.id = PVREQ_GET_MESSAGE_LIST, .handle = List<db::GKDB_GetCustomMessageList>},
};

}  // namespace

std::span<const Route> MessageRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
