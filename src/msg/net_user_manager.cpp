#include "msg/net_user_manager.h"

#include <algorithm>
#include <bitset>
#include <iterator>

#include "msg/net_socket_thread.h"

namespace gk::msg {

std::optional<ConnectionId> CNetUserManager::AddUser(const NetConnection& connection, TimePoint now) {
    const CLock lock(m_mutex);
    std::bitset<kLastTemporaryId + 1> used;
    for (const CNetUser& user : m_users) {
        if (user.id < used.size()) used.set(user.id);
    }
    ConnectionId id = kFirstTemporaryId;
    while (id <= kLastTemporaryId && used[id]) {
        ++id;
    }
    if (id > kLastTemporaryId) return std::nullopt;

    connection->m_id = id;
    connection->m_socket.SetMode(m_mode);
    m_threads.push_back(connection);
    m_users.push_back({.id = id, .connectedAt = now, .thread = connection});
    return id;
}

bool CNetUserManager::RemoveUser(const CNetSocketThread& connection) {
    const CLock lock(m_mutex);
    return std::erase_if(m_users, [&](const CNetUser& user) { return user.thread.get() == &connection; }) != 0;
}

bool CNetUserManager::ChangeUserId(ConnectionId oldId, ConnectionId newId) {
    const CLock lock(m_mutex);
    const std::size_t index = IndexOf(oldId);
    if (index == m_users.size() || m_users[index].thread->m_closing) return false;
    m_users[index].id = newId;
    m_users[index].thread->m_id = newId;
    return true;
}

std::size_t CNetUserManager::GetNbUsers() const {
    const CLock lock(m_mutex);
    return m_users.size();
}

std::size_t CNetUserManager::GetNbRunning() const {
    const CLock lock(m_mutex);
    return m_threads.size();
}

std::vector<CNetUser> CNetUserManager::GetUsers() const {
    const CLock lock(m_mutex);
    return m_users;
}

CNetUser CNetUserManager::GetUser(ConnectionId id) const {
    const CLock lock(m_mutex);
    const std::size_t index = IndexOf(id);
    return index < m_users.size() ? m_users[index] : CNetUser();
}

NetConnection CNetUserManager::CurrentConnection() const {
    const CLock lock(m_mutex);
    return FindCurrent();
}

std::optional<std::string> CNetUserManager::GetUserAddress(ConnectionId id) const {
    const CNetUser user = GetUser(id);
    if (!user) return std::nullopt;
    return user.thread->PeerAddress();
}

void CNetUserManager::SetUserData(ConnectionId id, std::uintptr_t data) {
    const CLock lock(m_mutex);
    if (const std::size_t index = IndexOf(id); index < m_users.size()) m_users[index].userData = data;
}

void CNetUserManager::SetMode(NetMode mode) {
    const CLock lock(m_mutex);
    m_mode = mode;
    for (const CNetUser& user : m_users) {
        user.thread->m_socket.SetMode(mode);
    }
}

bool CNetUserManager::SetUserMode(ConnectionId id, NetMode mode) {
    const CNetUser user = GetUser(id);
    if (user) user.thread->m_socket.SetMode(mode);
    return static_cast<bool>(user);
}

void CNetUserManager::SetCurrentConnection(const NetConnection& connection) {
    const CLock lock(m_mutex);
    if (connection) {
        m_running[std::this_thread::get_id()] = connection;
    } else {
        m_running.erase(std::this_thread::get_id());
    }
}

void CNetUserManager::JoinFinished() {
    Join([](const CNetSocketThread& thread) { return thread.HasFinished(); });
}

void CNetUserManager::JoinAll() {
    if (!CurrentConnection()) Join([](const CNetSocketThread&) { return true; });
}

// The size of the list when no entry matches.
std::size_t CNetUserManager::IndexOf(ConnectionId id) const {
    const auto found = std::ranges::find(m_users, id, &CNetUser::id);
    const NetConnection caller = FindCurrent();
    if (found != m_users.end() && caller && caller->Id() == id && caller != found->thread) return m_users.size();
    return found - m_users.begin();
}

NetConnection CNetUserManager::FindCurrent() const {
    const auto found = m_running.find(std::this_thread::get_id());
    return found != m_running.end() ? found->second : nullptr;
}

void CNetUserManager::Join(bool (*selected)(const CNetSocketThread&)) {
    std::vector<NetConnection> threads;
    {
        const CLock lock(m_mutex);
        std::ranges::copy_if(m_threads, std::back_inserter(threads),
                             [&](const NetConnection& thread) { return selected(*thread); });
    }
    for (const NetConnection& thread : threads) {
        thread->Join();
        const CLock lock(m_mutex);
        std::erase(m_threads, thread);
    }
}

}  // namespace gk::msg
