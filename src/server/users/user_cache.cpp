#include "server/users/user_cache.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/text.h"
#include "protocol/privilege_records.h"

namespace gk::server {
namespace {

std::optional<UserCacheEntry> CopyOf(const UserCacheEntry* user) {
    if (!user) return std::nullopt;
    return *user;
}

}  // namespace

CUserCache::CEditor::CEditor(CUserCache& cache) : m_cache(cache), m_turn(&cache.m_editorMutex) {
    m_turn->Lock();
}

CUserCache::CEditor::~CEditor() {
    if (m_turn) m_turn->Unlock();
}

// Only an editor changes the cache, so what it looks up stays until it changes it; each change takes `m_mutex` once, so
// that readers see none half made.

ResultCode CUserCache::CEditor::Add(const GKDB_USERINFO& record, std::string_view fingerprint) {
    Remove(record.userid);  // Another program may have deleted a namesake from the database.

    UserCacheEntry* user = nullptr;
    {
        const CLock lock(m_cache.m_mutex);
        const auto added =
            m_cache.m_entries.insert(m_cache.m_entries.end(), {.record = record, .serial = m_cache.m_nextSerial++});
        m_cache.m_byId.emplace(ToUpper(record.userid), added);
        m_cache.FileRecord(*added);
        user = &*added;
    }
    return m_cache.SetFingerprint(*user, fingerprint);
}

ResultCode CUserCache::CEditor::SetFingerprint(std::string_view userId, std::string_view fingerprint) {
    UserCacheEntry* user = nullptr;
    {
        const CSharedLock lock(m_cache.m_mutex);
        user = m_cache.Lookup(userId);
    }
    return user ? m_cache.SetFingerprint(*user, fingerprint) : kOk;
}

ResultCode CUserCache::CEditor::Remove(std::string_view userId) {
    std::optional<std::uint32_t> position;
    {
        const CLock lock(m_cache.m_mutex);
        const auto found = m_cache.m_byId.find(ToUpper(userId));
        if (found == m_cache.m_byId.end()) return kOk;
        const auto user = found->second;
        position = user->indexPosition;
        for (const NodeId node : user->links.Nodes()) {
            m_cache.SetLink(*user, node, std::nullopt);
        }
        m_cache.UnfileFingerprint(*user);
        m_cache.UnfileRecord(*user);
        m_cache.m_byId.erase(found);
        m_cache.m_entries.erase(user);
    }
    return position ? m_cache.m_engine.RemoveFromIndex(*position) : kOk;
}

void CUserCache::CEditor::SetRecord(const GKDB_USERINFO& record) {
    const CLock lock(m_cache.m_mutex);
    UserCacheEntry* user = m_cache.Lookup(record.userid);
    if (!user) return;
    m_cache.UnfileRecord(*user);
    user->record = record;
    m_cache.FileRecord(*user);
}

void CUserCache::CEditor::SetLink(std::string_view userId, NodeId node, const std::optional<TerminalLink>& link) {
    const CLock lock(m_cache.m_mutex);
    if (UserCacheEntry* user = m_cache.Lookup(userId)) m_cache.SetLink(*user, node, link);
}

void CUserCache::CEditor::RemoveLinksOf(NodeId node) {
    const CLock lock(m_cache.m_mutex);
    for (UserCacheEntry& user : m_cache.m_entries) {
        m_cache.SetLink(user, node, std::nullopt);
    }
}

std::optional<UserCacheEntry> CUserCache::Find(std::string_view userId) const {
    const CSharedLock lock(m_mutex);
    return CopyOf(Lookup(userId));
}

std::optional<UserCacheEntry> CUserCache::FindByCard(std::int32_t card) const {
    const CSharedLock lock(m_mutex);
    const auto holders = m_byCard.find(card);
    return CopyOf(holders == m_byCard.end() ? nullptr : holders->second.front());
}

std::optional<UserCacheEntry> CUserCache::FindByPosition(std::uint32_t position) const {
    const CSharedLock lock(m_mutex);
    const auto found = m_byPosition.find(position);
    return CopyOf(found == m_byPosition.end() ? nullptr : found->second);
}

bool CUserCache::Matches(std::uint32_t position, const Filter& filter) const {
    const CSharedLock lock(m_mutex);
    const auto found = m_byPosition.find(position);
    return found != m_byPosition.end() && filter(*found->second);
}

std::vector<UserCacheEntry> CUserCache::Select(const Filter& filter) const {
    const CSharedLock lock(m_mutex);
    std::vector<UserCacheEntry> users;
    std::copy_if(m_entries.begin(), m_entries.end(), std::back_inserter(users), filter);
    return users;
}

UserCounts CUserCache::Counts() const {
    const CSharedLock lock(m_mutex);
    return m_counts;
}

NodeUserCounts CUserCache::CountsOf(NodeId node) const {
    const CSharedLock lock(m_mutex);
    return m_nodeCounts[node];
}

std::optional<bool> CUserCache::StoresExactly(NodeId node, std::span<const std::string_view> userIds) const {
    std::vector<const UserCacheEntry*> named;
    named.reserve(userIds.size());
    {
        const CSharedLock lock(m_mutex);
        if (userIds.size() != static_cast<std::size_t>(m_nodeCounts[node].expected)) return std::nullopt;
        for (const std::string_view userId : userIds) {
            const UserCacheEntry* user = Lookup(userId);
            if (!user || !user->IsStoredOn(node)) return false;
            named.push_back(user);
        }
    }
    // As many ids as users stored there, so they are those users when each names a different one. The entries are only
    // compared as addresses, which needs no lock.
    std::ranges::sort(named);
    return std::ranges::adjacent_find(named) == named.end();
}

UserCacheEntry* CUserCache::Lookup(std::string_view userId) const {
    const auto found = m_byId.find(ToUpper(userId));
    return found == m_byId.end() ? nullptr : &*found->second;
}

void CUserCache::FileRecord(const UserCacheEntry& user) {
    ++m_counts.users;
    if (user.record.privilege == kAdminPrivilege) ++m_counts.administrators;
    if (user.record.rfid == 0) return;

    // Editing one holder of a shared card must not hand it to the other.
    std::vector<const UserCacheEntry*>& holders = m_byCard[user.record.rfid];
    holders.insert(std::ranges::upper_bound(holders, user.serial, {}, &UserCacheEntry::serial), &user);
}

void CUserCache::UnfileRecord(const UserCacheEntry& user) {
    --m_counts.users;
    if (user.record.privilege == kAdminPrivilege) --m_counts.administrators;
    if (const auto holders = m_byCard.find(user.record.rfid); holders != m_byCard.end()) {
        std::erase(holders->second, &user);
        if (holders->second.empty()) m_byCard.erase(holders);
    }
}

void CUserCache::UnfileFingerprint(const UserCacheEntry& user) {
    if (user.fingerprint) --m_counts.withFingerprint;
    if (user.indexPosition) m_byPosition.erase(*user.indexPosition);
}

void CUserCache::SetLink(UserCacheEntry& user, NodeId node, const std::optional<TerminalLink>& link) {
    const auto count = [&](const std::optional<TerminalLink>& counted, int step) GK_REQUIRES(m_mutex) {
        if (!counted) return;
        m_counts.links += step;
        if (counted->saved) m_nodeCounts[node].saved += step;
        if (counted->IsStored()) m_nodeCounts[node].expected += step;
    };
    count(user.links.Find(node), -1);
    count(link, +1);
    user.links.Set(node, link);
}

ResultCode CUserCache::SetFingerprint(UserCacheEntry& user, std::string_view fingerprint) {
    // The old fingers stop opening doors at once, although the index may first have to wait for a search.
    std::optional<std::uint32_t> oldPosition;
    std::uint32_t position = 0;
    {
        const CLock lock(m_mutex);
        oldPosition = user.indexPosition;
        UnfileFingerprint(user);
        user.indexPosition.reset();
        user.fingerprint = fingerprint.empty() ? nullptr : std::make_shared<const std::string>(fingerprint);
        if (user.fingerprint) ++m_counts.withFingerprint;
        if (user.fingerprint) position = m_nextPosition++;
    }

    const ResultCode removal = oldPosition ? m_engine.RemoveFromIndex(*oldPosition) : kOk;
    if (fingerprint.empty()) return removal;

    if (const ResultCode addition = m_engine.AddToIndex(fingerprint, position); addition != kOk) return addition;
    const CLock lock(m_mutex);
    user.indexPosition = position;
    m_byPosition.emplace(position, &user);
    return removal;
}

}  // namespace gk::server
