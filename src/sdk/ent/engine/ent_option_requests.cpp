#include <algorithm>

#include "sdk/ent/engine/ent_request_engine.h"

namespace gk::sdk {
namespace {

struct Range {
    std::int32_t least = 0;
    std::int32_t most = 0;

    bool Holds(std::int32_t value) const { return value >= least && value <= most; }
};

constexpr Range kUserIdLengths{kMinUserIdLength, kMaxUserIdLength};
constexpr Range kFingerCounts{1, 2};
constexpr Range kIdentifySeconds{2, 10};
constexpr Range kPercentages{0, 100};

ResultCode CheckOptions(const GKDB_SYSTEMOPTIONENT& options) {
    if (!kUserIdLengths.Holds(options.useridlen)) return GKPVAPI_ERROR_INVALIDUSERIDLEN;
    if (!kFingerCounts.Holds(options.fingercnt)) return GKPVAPI_ERROR_INVALIDFINGERCNT;
    if (options.identify_timeout != 0 && !kIdentifySeconds.Holds(options.identify_timeout)) {
        return GKPVAPI_ERROR_INVALIDIDENTIFYTIMEOUT;
    }
    return kPercentages.Holds(options.check_fp) ? kOk : GKPVAPI_ERROR_INVALIDFPCHECKINTERVAL;
}

}  // namespace

ResultCode CEntRequestEngine::ReadOptions() {
    return m_database.Read(m_options, db::GKDB_GetSystemOptionENT);
}

msg::NetMode CEntRequestEngine::ConfiguredMode() const {
    return m_options.enctype == 1 ? msg::NET_MODE_ENCRYPTED : msg::NET_MODE_PACKED;
}

ResultCode CEntRequestEngine::GetSystemOption(GKDB_SYSTEMOPTIONENT& options) {
    const ResultCode code = ReadOptions();
    if (code == kOk) options = m_options;
    return code;
}

ResultCode CEntRequestEngine::SetSystemOption(const GKDB_SYSTEMOPTIONENT& options) {
    if (const ResultCode code = CheckOptions(options)) return code;

    // No server may go on with the old shape of user ids or fingerprints.
    const bool reshapes = options.useridlen != m_options.useridlen || options.fingercnt != m_options.fingercnt;
    if (reshapes &&
        !(m_agent && m_agent->IsConnected() && std::ranges::all_of(m_links.All(), &CEntServerLink::IsReady))) {
        return GKPVAPI_ERROR_SERVERSNOTREADY;
    }

    const CReply stored = CallAgent(PVAGENT_SET_SYSTEM_OPTION, options);
    if (!stored.Arrived()) return GKPVAPI_ERROR_SETOPTIONFAIL;
    if (stored.Result() != kOk) return stored.Result();
    if (ReadOptions() != kOk) return GKPVAPI_ERROR_SETOPTIONFAIL;

    // The options are stored, so a server that misses them is no more of an error than one that is down.
    return m_links.ForEachReady(kAllServers, [&](CEntServerLink& link) {
        if (link.Call(PVREQ_SET_SYSTEM_OPTION, options).Arrived()) link.SetMode(ConfiguredMode());
        return kOk;
    });
}

template <class Set, class Loader>
ResultCode CEntRequestEngine::ReadTimezones(ServerId server, NodeId node, Set& set, Loader load,
                                            const ConsoleRequest& request) {
    if (server != kAllServers && node == kServerNode) return GKPVAPI_ERROR_INVALIDPARAMETER;
    set = {};
    if (server == kAllServers) return m_database.Read(set, load);
    return m_links.ForEachReady(server, [&](CEntServerLink& link) { return link.Call(request, node).Read(set); });
}

ResultCode CEntRequestEngine::GetTimezone(ServerId server, NodeId node, GKTimezoneTable& set) {
    return ReadTimezones(server, node, set, db::GKDB_GetTimezone, PVREQ_GET_TIMEZONE_SET1);
}

ResultCode CEntRequestEngine::GetTimezone(ServerId server, NodeId node, GKTimezoneTable2& set) {
    return ReadTimezones(server, node, set, db::GKDB_GetTimezone2, *FindConsoleRequest(PVREQ_GET_TIMEZONE));
}

template <class Set, class Storer>
ResultCode CEntRequestEngine::SendTimezones(ServerId server, NodeId node, const Set& set, Storer store,
                                            const Request& announce) {
    if (const ResultCode code = m_links.CheckReady(server)) return code;
    if (IsFilled(set) && kToStoreServerTimezones.IsMetBy(Login().privilege)) {
        if (const ResultCode code = m_database.Write(store, &set)) return code;
    } else if (node == kServerNode) {
        return GKPVAPI_ERROR_INVALIDPARAMETER;
    }
    return m_links.ForEachReady(server, [&](CEntServerLink& link) { return announce(link).Result(); });
}

ResultCode CEntRequestEngine::SetTimezone(ServerId server, NodeId node, const GKTimezoneTable& set) {
    return SendTimezones(server, node, set, db::GKDB_SetTimezone,
                         [&](CRequestTarget& link) { return link.Call(PVREQ_NOTIFY_TIMEZONE, node); });
}

ResultCode CEntRequestEngine::SetTimezone(ServerId server, NodeId node, const GKTimezoneTable2& set) {
    return SendTimezones(server, node, set, db::GKDB_SetTimezone2, [&](CRequestTarget& link) {
        return node == kServerNode ? link.Call(PVREQ_SET_TIMEZONE, node, set) : link.Call(PVREQ_SET_TIMEZONE, node);
    });
}

}  // namespace gk::sdk
