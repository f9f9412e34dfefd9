#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "protocol/server_records.h"
#include "sdk/ent/engine/ent_server_link.h"

namespace gk::sdk {

using LinkPointer = std::shared_ptr<CEntServerLink>;

/// Keeps the first failure of several steps that are all carried out.
inline void KeepFirstFailure(ResultCode& outcome, ResultCode step) {
    if (outcome == kOk) outcome = step;
}

/// One link for each known server, in the order in which they became known.
class CServerLinks {
public:
    using Visitor = std::function<ResultCode(CEntServerLink&)>;

    CServerLinks(CRequestEngine& engine, const CEntEventSource& events) : m_engine(engine), m_events(events) {}

    /// A copy, because a sink can change the list while it is being walked.
    std::vector<LinkPointer> All() const { return m_links; }

    /// Null for an unknown server.
    LinkPointer Find(ServerId server) const;

    /// Makes an unconnected link unless there is one. Either way it takes the row's address.
    CEntServerLink& Learn(const GKDB_SERVERLISTROW& row);
    void Forget(ServerId server);

    /// Sends requests to that server while it is ready, and otherwise answers with the reason.
    CRequestTarget& Route(ServerId server);

    /// `kOk` for `kAllServers` and for a server that is ready.
    ResultCode CheckReady(ServerId server) const;

    /// Visits that server, which must be ready, or with `kAllServers` every ready one. Gives the first failure.
    ResultCode ForEachReady(ServerId server, const Visitor& visit) const;

    /// A link that is accepted sends in `mode` from then on.
    ResultCode Connect(ServerId server, msg::NetMode mode);
    void Disconnect(ServerId server);

    std::int32_t ExitFlag() const { return m_exitFlag; }
    void SetExitFlag(std::int32_t flag) { m_exitFlag = flag; }

private:
    class CRoute final : public CRequestTarget {
    public:
        CRoute(const CServerLinks& links, ServerId server) : m_links(links), m_server(server) {}

        CReply SendAndWait(const ConsoleRequest& request, msg::CNetMessage message) override;

    private:
        const CServerLinks& m_links;
        ServerId m_server;
    };

    void ConnectAll(msg::NetMode mode);
    ResultCode Open(CEntServerLink& link, std::size_t position, msg::NetMode mode);
    void ReportStatus(const CEntServerLink& link, std::size_t position, SystemAction action) const;

    CRequestEngine& m_engine;
    const CEntEventSource& m_events;
    std::vector<LinkPointer> m_links;
    std::map<ServerId, CRoute> m_routes;
    std::int32_t m_exitFlag = 0;
};

}  // namespace gk::sdk
