#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fingerprint/engine.h"
#include "platform/mutex.h"
#include "protocol/result_codes.h"
#include "server/users/user_cache_entry.h"

namespace gk::server {

/// Of one terminal.
struct NodeUserCounts {
    int saved = 0;     ///< Its saved links, which count against its capacity.
    int expected = 0;  ///< Those of them that are not reserved: the users that it should hold.
};

/// Of the whole cache.
struct UserCounts {
    std::size_t users = 0;
    std::size_t administrators = 0;
    std::size_t withFingerprint = 0;
    std::size_t links = 0;
};

/// Every user of the database, in memory, together with the engine's fingerprint index. Doors are decided from it
/// alone.
///
/// Readers get copies and hold no lock afterwards. Ids compare without regard to case. Every look-up is hashed and
/// every count is kept, so neither grows with the number of users.
class CUserCache {
public:
    using Filter = std::function<bool(const UserCacheEntry&)>;

    /// The right to change the cache, which one thread has at a time and which delays no reader.
    ///
    /// Take it before the database write, commit, make the same change here, and let it go before any terminal command.
    /// The cache then never shows what was not committed, and sees the changes in the order of their commits. A change
    /// to a user who is not cached does nothing.
    class [[nodiscard]] CEditor {
    public:
        CEditor(CEditor&& other) noexcept : m_cache(other.m_cache), m_turn(std::exchange(other.m_turn, nullptr)) {}
        CEditor(const CEditor&) = delete;
        CEditor& operator=(const CEditor&) = delete;
        CEditor& operator=(CEditor&&) = delete;
        // The turn is held by the object from one call to the next, which the analysis cannot follow.
        ~CEditor() GK_NO_THREAD_SAFETY_ANALYSIS;

        /// When the index refuses the fingerprint, both keep the user without a position and return the engine's code.
        ResultCode Add(const GKDB_USERINFO& record, std::string_view fingerprint);
        ResultCode SetFingerprint(std::string_view userId, std::string_view fingerprint);

        /// The user goes even when the index fails to drop him, which is the result.
        ResultCode Remove(std::string_view userId);

        /// Of the user whom the record names.
        void SetRecord(const GKDB_USERINFO& record);

        /// Adds, changes or, with nothing, removes a link. The node id must be valid.
        void SetLink(std::string_view userId, NodeId node, const std::optional<TerminalLink>& link);
        void RemoveLinksOf(NodeId node);

    private:
        friend class CUserCache;
        explicit CEditor(CUserCache& cache) GK_NO_THREAD_SAFETY_ANALYSIS;

        CUserCache& m_cache;
        CMutex* m_turn;  // The cache's `m_editorMutex` while this editor has the turn; null once it has moved.
    };

    explicit CUserCache(fingerprint::CEngine& engine) : m_engine(engine) {}

    CEditor Edit() { return CEditor(*this); }

    std::optional<UserCacheEntry> Find(std::string_view userId) const GK_EXCLUDES(m_mutex);

    /// The oldest user who has the card. Nobody has card 0.
    std::optional<UserCacheEntry> FindByCard(std::int32_t card) const GK_EXCLUDES(m_mutex);

    std::optional<UserCacheEntry> FindByPosition(std::uint32_t position) const GK_EXCLUDES(m_mutex);

    /// Whether somebody has that position in the index and passes the filter. It copies nothing, so a search can ask it
    /// of every candidate. Here and in `Select` the filter runs under the cache's lock and must call nothing.
    bool Matches(std::uint32_t position, const Filter& filter) const GK_EXCLUDES(m_mutex);

    /// The users who pass the filter, oldest first.
    std::vector<UserCacheEntry> Select(const Filter& filter) const GK_EXCLUDES(m_mutex);

    UserCounts Counts() const GK_EXCLUDES(m_mutex);

    /// The node id must be valid.
    NodeUserCounts CountsOf(NodeId node) const GK_EXCLUDES(m_mutex);
    int GetNodeUserCount(NodeId node) const { return CountsOf(node).expected; }

    /// Whether the ids name, each once, the users whom the cache stores on the terminal; nothing when they are not as
    /// many. It takes the lock once and copies nothing, so a terminal's whole list can be held against it. The node id
    /// must be valid.
    std::optional<bool> StoresExactly(NodeId node, std::span<const std::string_view> userIds) const
        GK_EXCLUDES(m_mutex);

private:
    using Entries = std::list<UserCacheEntry>;

    UserCacheEntry* Lookup(std::string_view userId) const GK_REQUIRES_SHARED(m_mutex);
    void FileRecord(const UserCacheEntry& user) GK_REQUIRES(m_mutex);
    void UnfileRecord(const UserCacheEntry& user) GK_REQUIRES(m_mutex);
    void UnfileFingerprint(const UserCacheEntry& user) GK_REQUIRES(m_mutex);
    void SetLink(UserCacheEntry& user, NodeId node, const std::optional<TerminalLink>& link) GK_REQUIRES(m_mutex);
    /// Only for the editor, which keeps the entry from going.
    ResultCode SetFingerprint(UserCacheEntry& user, std::string_view fingerprint) GK_EXCLUDES(m_mutex);

    fingerprint::CEngine& m_engine;

    // The turn of an editor, taken before `m_mutex`. It guards no member: an editor takes `m_mutex` for each change, so
    // that readers see none half made. A search holds the index's lock while it reads the cache, so the index is never
    // called under `m_mutex`.
    CMutex m_editorMutex;

    mutable CSharedMutex m_mutex;

    // These only ever rise: a position that a search found cannot come to mean a stranger.
    std::uint32_t m_nextPosition GK_GUARDED_BY(m_mutex) = 0;
    std::uint64_t m_nextSerial GK_GUARDED_BY(m_mutex) = 0;

    Entries m_entries GK_GUARDED_BY(m_mutex);
    std::unordered_map<std::string, Entries::iterator> m_byId GK_GUARDED_BY(m_mutex);
    std::unordered_map<std::int32_t, std::vector<const UserCacheEntry*>> m_byCard GK_GUARDED_BY(m_mutex);
    std::unordered_map<std::uint32_t, const UserCacheEntry*> m_byPosition GK_GUARDED_BY(m_mutex);
    UserCounts m_counts GK_GUARDED_BY(m_mutex);
    std::array<NodeUserCounts, kMaxNodeId + 1> m_nodeCounts GK_GUARDED_BY(m_mutex){};
};

}  // namespace gk::server
