#include "server/access/anti_passback.h"

#include <string>
#include <utility>

#include "protocol/zone_records.h"
#include "server/core/options.h"
#include "server/storage/database.h"
#include "server/terminals/terminal_registry.h"
#include "server/users/user_cache.h"

namespace gk::server {
namespace {

constexpr std::int32_t kStrictOption = 1;
constexpr std::uint32_t kUsualWay = 1;
constexpr std::uint32_t kOtherWay = 2;

}  // namespace

ResultCode CAntiPassback::OnCheckApb(NodeId node, const GKUserID& userId, std::uint32_t& refused) {
    return OnCheckApb2(node, userId, refused, kUsualWay);
}

ResultCode CAntiPassback::OnCheckApb2(NodeId node, const GKUserID& userId, std::uint32_t& refused,
                                      std::uint32_t direction) {
    const std::string id = userId.String();
    if (const std::optional<UserCacheEntry> user = m_services.users.Find(id); user && !user->links.Find(node)) {
        refused = 1;
        return kOk;
    }
    const CLock lock(m_mutex);
    std::int32_t zone = kNoZone;
    Passage passage;
    ResultCode result = db::GKDB_GetUserAPBStatus(m_database.Handle(), id.c_str(), &zone, nullptr);
    if (result == kOk) result = ReadPassage(m_database, node, passage);
    if (result != kOk) return result;
    if (direction == kOtherWay) std::swap(passage.into, passage.from);

    const bool allowed = zone == kNoZone || zone == passage.from ||
                         (m_services.options.Get().apb_option != kStrictOption && !IsApbZoneFree(passage.into));
    refused = allowed ? 0 : 1;
    return allowed ? db::GKDB_UpdateUserApbInfo(m_database.Handle(), id.c_str(), passage.into, nullptr, db::kCommit)
                   : kOk;
}

void CAntiPassback::CorrectZone(const Services& services, CDatabase& database, NodeId uploader,
                                const GKTerminalEvent& event) {
    const std::string id = event.userId.String();
    const std::optional<UserCacheEntry> user = services.users.Find(id);
    if (!user || !user->links.Find(uploader)) return;
    NodeId node = 0;
    Passage passage;
    // His latest access can be another terminal's, which must be one that he may pass too.
    if (db::GKDB_GetLatestLogUserInTerminal(database.Handle(), id.c_str(), &node, nullptr) != kOk ||
        !user->links.Find(node) || ReadPassage(database, node, passage) != kOk || passage.into == kNoZone) {
        return;
    }
    const std::int32_t zone = event.type == TerminalEventType::ExitAccess ? passage.from : passage.into;
    db::GKDB_UpdateUserApbInfo(database.Handle(), id.c_str(), zone, nullptr, db::kCommit);
}

ResultCode CAntiPassback::ReadPassage(CDatabase& database, NodeId node, Passage& passage) {
    return db::GKDB_GetNodeAPBValue(database.Handle(), node, &passage.into, &passage.from, nullptr);
}

bool CAntiPassback::IsApbZoneFree(std::int32_t zone) const {
    for (NodeId node = 1; node <= kMaxNodeId; ++node) {
        const NodeState terminal = m_services.terminals.Get(node);
        Passage passage;
        if (terminal.registered && !terminal.connected && ReadPassage(m_database, node, passage) == kOk &&
            passage.into == zone) {
            return false;
        }
    }
    return true;
}

}  // namespace gk::server
