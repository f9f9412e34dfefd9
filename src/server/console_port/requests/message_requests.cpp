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

template <auto Write>
ResultCode WriteMessage(Request& request) {
    const ResultCode result = Put<Write>(request);
    return result == GKDBSVR_ERR_DATA_DUPLICATED ? GKSERVER_ERROR_MESSAGEDATEEXIST : result;
}

/// An empty date stands for all of the user's messages, and a missing one must not.
ResultCode DeleteMessages(Request& request) {
    const std::string userId = request.ReadString();
    const std::string date = request.ReadString();
    if (!request.arguments.Ok()) return kBadRequest;
    return db::GKDB_DeleteCustomMessageInfo(request.Db(), userId.c_str(), date.c_str(), nullptr, db::kCommit);
}

constexpr Route kRoutes[] = {
    {.id = PVREQ_REGISTER_CUSTOM_MESSAGE,
     .gates = {MayWriteRecord},
     .handle = WriteMessage<db::GKDB_RegisterCustomMessage>},
    {.id = PVREQ_UPDATE_CUSTOM_MESSAGE,
     .gates = {MayWriteRecord},
     .handle = WriteMessage<db::GKDB_UpdateCustomMessage>},
    {.id = PVREQ_DELETE_MESSAGE_INFO, .gates = {MayDelete, NoUserUpdate}, .handle = DeleteMessages},
    {.id = PVREQ_GET_MESSAGE_COUNT, .handle = Get<db::GKDB_GetCustomMessageCount>},
    {.id = PVREQ_GET_MESSAGE_LIST, .handle = List<db::GKDB_GetCustomMessageList>},
};

}  // namespace

std::span<const Route> MessageRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
