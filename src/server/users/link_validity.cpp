#include "server/users/link_validity.h"

#include <optional>
#include <vector>

#include "server/core/operation_gates.h"
#include "server/core/watchdog_link.h"
#include "server/storage/database.h"
#include "server/users/user_cache.h"
#include "server/users/user_change.h"
#include "server/users/user_distribution.h"

namespace gk::server {

bool CLinkValidity::SyncPendingNodeUsers(const std::stop_token& stop) {
    const auto pass = m_gates.TryBeginDailyPass();
    if (!pass) return false;

    const OleDate now = m_clock.LocalNow();
    const auto isDue = [now](const UserCacheEntry& user) { return user.links.AnyReserved() && user.IsValidAt(now); };
    const std::vector<UserCacheEntry> users = m_users.Select(isDue);
    bool complete = true;
    for (std::size_t place = 0; place < users.size(); ++place) {
        m_watchdog.BeatAt(place);
        for (const NodeId node : users[place].links.Nodes()) {
            if (stop.stop_requested()) return false;
            if (!Activate(users[place].record.userid.String(), node)) complete = false;
        }
    }
    return complete;
}

bool CLinkValidity::SyncNodeUsers(const std::string& userId) {
    const auto user = m_users.Find(userId);
    if (!user || !user->links.AnyReserved()) return true;

    bool complete = true;
    for (const NodeId node : user->links.Nodes()) {
        if (!m_terminals.Get(node).connected) continue;
        m_watchdog.Beat();
        if (!Activate(user->record.userid.String(), node)) complete = false;
        m_watchdog.Beat();
    }
    return complete;
}

void CLinkValidity::DeleteExpiredNodeUsers(const std::stop_token& stop) {
    const OleDate now = m_clock.LocalNow();
    for (const UserCacheEntry& user : m_users.Select([now](const auto& each) { return each.HasExpired(now); })) {
        for (const NodeId node : user.links.Nodes()) {
            if (stop.stop_requested()) return;
            m_watchdog.Beat();
            Expire(user.record.userid.String(), node);
            m_watchdog.Beat();
        }
    }
}

// A pass can take long, so both of these look at the user afresh once nobody else can change him.

bool CLinkValidity::Activate(const std::string& userId, NodeId node) {
    CUserChange change(m_distribution, m_users, {m_database});
    std::optional<UserCacheEntry> user = m_users.Find(userId);
    std::optional<TerminalLink> link = user ? user->links.Find(node) : std::nullopt;
    if (!link || !link->reserved || !user->IsValidAt(m_clock.LocalNow())) return true;

    link->reserved = false;
    const ResultCode result = change.Write([&] {
        const ResultCode written =
            db::GKDB_UpdateNodeUser3(m_database.Handle(), node, userId.c_str(), link->master, link->reserved,
                                     link->saved, link->timezoneCode, nullptr, db::kLeaveOpen);
        const NodeId nodes[] = {node};
        return written == kOk && link->IsStored() ? change.Queue(nodes, user->record.userid.String()) : written;
    });
    if (result != kOk) return false;
    change.Cache().SetLink(userId, node, link);
    user->links.Set(node, link);
    if (change.Release() != kOk) return false;

    const ChangeContext context = change.Deliveries();
    if (user->IsStoredOn(node)) {
        m_distribution.Store(context, node, *user);
    } else {
        m_distribution.RemoveIfPending(context, node, userId);
    }
    return true;
}

void CLinkValidity::Expire(const std::string& userId, NodeId node) {
    CUserChange change(m_distribution, m_users, {m_database});
    const auto user = m_users.Find(userId);
    const std::optional<TerminalLink> link =
        user && user->HasExpired(m_clock.LocalNow()) ? user->links.Find(node) : std::nullopt;
    if (!link || link->reserved) return;

    const ResultCode result = change.Write([&] {
        const ResultCode written =
            db::GKDB_DeleteNodeUser(m_database.Handle(), node, userId.c_str(), nullptr, db::kLeaveOpen);
        const NodeId nodes[] = {node};
        return written == kOk && link->saved ? change.Queue(nodes, user->record.userid.String()) : written;
    });
    if (result != kOk) return;
    change.Cache().SetLink(userId, node, std::nullopt);
    if (change.Release() != kOk) return;

    const ChangeContext context = change.Deliveries();
    if (link->saved) {
        m_distribution.Remove(context, node, userId);
    } else {
        m_distribution.RemoveIfPending(context, node, userId);
    }
}

}  // namespace gk::server
