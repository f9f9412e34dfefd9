#include <limits>

#include "protocol/terminal_messages.h"
#include "termlink/link_app.h"
#include "termlink/terminal_link.h"

namespace gk::termlink {
namespace {

using msg::CNetMessage;

constexpr std::uint32_t kEncryptionDes = 1;

template <class Work>
ResultCode WithServer(Work work) {
    return Guarded([&] { return work(*CGKComSvrApp::Instance().Server()); });
}

/// The node may be 0. Beyond the terminals' numbers lie the ids of connections that have not logged in.
template <class Work>
ResultCode WithServerFor(NodeId node, Work work) {
    return node == 0 || IsValidNodeId(node) ? WithServer(work) : GKCOMSVR_ERR_INVALID_PARAM;
}

ResultCode SendAtOnce(CTerminalServer& server, NodeId node, const CNetMessage& message) {
    return server.SendMessageToUser(node, message) ? kOk : GKCOMSVR_ERR_CONNECTION_FAIL;
}

}  // namespace

void GKCOM_SetCallbackFunctions(void* user, std::int32_t group, const void* table) {
    Guarded([&] {
        CGKComSvrApp::Instance().Callbacks().Register(user, group, table);
        return kOk;
    });
}

ResultCode GKCOM_OpenConnection(std::uint32_t port, const GKCOMEnvironment* environment) {
    return Guarded([&] {
        const bool open = port <= std::numeric_limits<std::uint16_t>::max() &&
                          CGKComSvrApp::Instance().Open(static_cast<std::uint16_t>(port), environment);
        return open ? kOk : GKCOMSVR_ERR_CONNECTION_FAIL;
    });
}

void GKCOM_CloseConnection() {
    WithServer([](CTerminalServer& server) {
        server.Close();
        return kOk;
    });
}

void GKCOM_SetRegisteredAddress(NodeId node, const HardwareAddress* address) {
    Guarded([&] {
        CGKComSvrApp& library = CGKComSvrApp::Instance();
        library.RegisteredAddresses().Set(node, address ? std::optional(*address) : std::nullopt);
        if (IsValidNodeId(node)) library.Server()->ReviewAdmission(node);
        return kOk;
    });
}

ResultCode GKCOM_SetEncryptionType(std::uint32_t type) {
    return WithServer([&](CTerminalServer& server) {
        server.SetMode(type == kEncryptionDes ? msg::NET_MODE_ENCRYPTED : msg::NET_MODE_PACKED);
        return kOk;
    });
}

ResultCode GKCOM_DisconnectTerminal(NodeId node, bool notice) {
    return WithServerFor(node, [&](CTerminalServer& server) {
        if (node == 0) {
            server.DisconnectTerminals();
        } else {
            server.DisconnectUserWithNotice(node, notice ? msg::DropNotice::Send : msg::DropNotice::Omit);
        }
        return kOk;
    });
}

ResultCode GKCOM_GetIPAddr(NodeId node, GKIpAddress* address) {
    if (!IsValidNodeId(node) || !address) return GKCOMSVR_ERR_INVALID_PARAM;
    return WithServer([&](CTerminalServer& server) {
        const std::optional<std::string> found = server.GetUserAddress(node);
        if (!found) return GKCOMSVR_ERR_GETIPADDR;
        *address = *found;
        return kOk;
    });
}

ResultCode GKCOM_AsyncSelect(NodeId node) {
    return WithServerFor(node, [&](CTerminalServer& server) {
        server.RearmUser(node);
        return kOk;
    });
}

ResultCode GKCOM_Authenticating(NodeId node) {
    return WithServerFor(
        node, [&](CTerminalServer& server) { return SendAtOnce(server, node, CNetMessage(kAuthenticatingNotice)); });
}

ResultCode GKCOM_SendAuthenticateResult(NodeId node, std::uint32_t tag, std::int32_t outcome, const GKUserID* userId) {
    if (outcome != kAuthRefused && !userId) return GKCOMSVR_ERR_INVALID_PARAM;
    return WithServerFor(node, [&](CTerminalServer& server) {
        CNetMessage answer(AnswerId(TerminalRequest::Authenticate));
        // A refusal may name the user between its code and the tag, where a terminal that expects none never looks.
        answer.AddNumber(outcome == kAuthAccepted ? kOk : GKCOMSVR_ERR_AUTHENTICATE_FAIL);
        if (outcome != kAuthRefused) answer.AddRecord(*userId);
        return SendAtOnce(server, node, answer.AddNumber(tag));
    });
}

}  // namespace gk::termlink
