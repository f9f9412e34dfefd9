#include "sdk/ent/engine/server_links.h"

#include <algorithm>

#include "sdk/engine/request_engine.h"
#include "sdk/ent/engine/ent_requests.h"

namespace gk::sdk {
namespace {

constexpr Duration kProbeTimeoutForOne = std::chrono::seconds(4);
constexpr Duration kProbeTimeoutForEach = std::chrono::seconds(3);

/// The requests that are never sent for server 0 or node 0. Their first argument is the node.
bool NeedsBothIds(ConsoleRequestId request) {
    return request == PVREQ_GET_NODE_CURRENT_TIME || request == PVREQ_FORMAT_NODE ||
           request == PVREQ_DELETE_ALL_USER_INFO || request == PVREQ_SYNCHRONIZE_DATABASE ||
           request == PVREQ_SET_MASTER;
}

}  // namespace

CReply CServerLinks::CRoute::SendAndWait(const ConsoleRequest& request, msg::CNetMessage message) {
    if (NeedsBothIds(request.id) && (m_server == kAllServers || msg::CNetReader(message).ReadNumber() == 0)) {
        return CReply(GKPVAPI_ERROR_INVALIDPARAMETER);
    }
    const LinkPointer link = m_links.Find(m_server);
    if (!link) return CReply(GKPVAPI_ERROR_SERVERNOTFOUND);
    return link->IsReady() ? link->SendAndWait(request, std::move(message)) : CReply(kLinkNotReady);
}

LinkPointer CServerLinks::Find(ServerId server) const {
    const auto found = std::ranges::find(m_links, server, &CEntServerLink::Id);
    return found == m_links.end() ? nullptr : *found;
}

CEntServerLink& CServerLinks::Learn(const GKDB_SERVERLISTROW& row) {
    LinkPointer link = Find(row.serverid);
    if (!link) link = m_links.emplace_back(std::make_shared<CEntServerLink>(m_engine, m_events, row.serverid));
    link->SetAddress(row.serverip, row.serverport);
    return *link;
}

void CServerLinks::Forget(ServerId server) {
    if (const LinkPointer link = Find(server)) {
        link->Close();
        std::erase(m_links, link);
    }
}

CRequestTarget& CServerLinks::Route(ServerId server) {
    return m_routes.try_emplace(server, *this, server).first->second;
}

ResultCode CServerLinks::CheckReady(ServerId server) const {
    if (server == kAllServers) return kOk;
    const LinkPointer link = Find(server);
    if (!link) return GKPVAPI_ERROR_SERVERNOTFOUND;
    return link->IsReady() ? kOk : GKPVAPI_ERROR_SERVERNOTREADY;
}

ResultCode CServerLinks::ForEachReady(ServerId server, const Visitor& visit) const {
    ResultCode outcome = CheckReady(server);
    for (const LinkPointer& link : All()) {
        if (link->IsReady() && (server == kAllServers || server == link->Id())) KeepFirstFailure(outcome, visit(*link));
    }
    return outcome;
}

ResultCode CServerLinks::Connect(ServerId server, msg::NetMode mode) {
    if (server == kAllServers) {
        ConnectAll(mode);
        return kOk;
    }
    const LinkPointer link = m_exitFlag == 0 ? Find(server) : nullptr;
    if (!link || !SdkPingHost(link->Host(), kProbeTimeoutForOne)) return GKPVAPI_ERROR_SERVERNOTFOUND;
    return link->IsConnected() ? kOk : Open(*link, 0, mode);
}

void CServerLinks::ConnectAll(msg::NetMode mode) {
    const std::vector<LinkPointer> links = All();
    for (std::size_t position = 0; position < links.size() && m_exitFlag == 0; ++position) {
        CEntServerLink& link = *links[position];
        if (SdkPingHost(link.Host(), kProbeTimeoutForEach)) {
            Open(link, position, mode);
        } else {
            link.Close();
        }
    }
}

ResultCode CServerLinks::Open(CEntServerLink& link, std::size_t position, msg::NetMode mode) {
    if (link.IsWaiting()) return GKPVAPI_ERROR_SENDMSGFAIL;
    const CReply reply = link.Connect() ? link.Call(PVREQ_CONNECT_TO_SERVER, AsUnsigned(kEntVersionNumber))
                                        : CReply(GKPVAPI_ERROR_CONNECTIONFAIL);
    if (!reply.Arrived()) {
        link.Close();
        ReportStatus(link, position, kLinkAttempted);
        return GKPVAPI_ERROR_CONNECTIONFAIL;
    }

    // Any other result, such as that of a first run, leaves a link that can be used.
    const bool refused = reply.Result() == GKSERVER_ERROR_INVALIDPVVERSION;
    link.SetStatus(refused ? LinkStatus::Refused : LinkStatus::Ready);
    if (reply.Result() == kOk) link.SetMode(mode);
    if (reply.Result() == kOk || refused) ReportStatus(link, position, kLinkAttempted);
    return kOk;
}

void CServerLinks::Disconnect(ServerId server) {
    const std::vector<LinkPointer> links = All();
    for (std::size_t position = 0; position < links.size(); ++position) {
        CEntServerLink& link = *links[position];
        if (server == kAllServers ? link.IsConnected() : server == link.Id()) {
            link.Close();
            ReportStatus(link, position, kLinkClosed);
        }
    }
}

void CServerLinks::ReportStatus(const CEntServerLink& link, std::size_t position, SystemAction action) const {
    m_events.FireSystemEvent(link.Id(), {.index = static_cast<std::int32_t>(position),
                                         .time = m_engine.Clock().LocalNow(),
                                         .category = kLinkCategory,
                                         .action = action,
                                         .result = static_cast<ResultCode>(link.Status())});
}

}  // namespace gk::sdk
