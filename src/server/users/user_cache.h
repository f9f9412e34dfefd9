#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fingerprint/engine.h"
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
        explicit CEditor(CUserCache& cache) : m_cache(cache), m_turn(cache.m_editorMutex) {}

        CUserCache& m_cache;
        std::unique_lock<std::mutex> m_turn;
    };

    explicit CUserCache(fingerprint::CEngine& engine) : m_engine(engine) {}

    CEditor Edit() { return CEditor(*this); }

    std::optional<UserCacheEntry> Find(std::string_view userId) const;

    /// The oldest user who has the card. Nobody has card 0.
    std::optional<UserCacheEntry> FindByCard(std::int32_t card) const;

    std::optional<UserCacheEntry> FindByPosition(std::uint32_t position) const;

    /// Whether somebody has that position in the index and passes the filter. It copies nothing, so a search can ask it
    /// of every candidate. Here and in `Select` the filter runs under the cache's lock and must call nothing.
    bool Matches(std::uint32_t position, const Filter& filter) const;

    /// The users who pass the filter, oldest first.
    std::vector<UserCacheEntry> Select(const Filter& filter) const;

    UserCounts Counts() const;

    /// The node id must be valid.
    NodeUserCounts CountsOf(NodeId node) const;
    int GetNodeUserCount(NodeId node) const { return CountsOf(node).expected; }

private:
    using Entries = std::list<UserCacheEntry>;

    UserCacheEntry* Lookup(std::string_view userId) const;
    void FileRecord(const UserCacheEntry& user);
    void UnfileRecord(const UserCacheEntry& user);
    void UnfileFingerprint(const UserCacheEntry& user);
    void SetLink(UserCacheEntry& user, NodeId node, const std::optional<TerminalLink>& link);
    ResultCode SetFingerprint(UserCacheEntry& user, std::string_view fingerprint);

    fingerprint::CEngine& m_engine;

    // A search holds the index's lock while it reads the cache, so the index is never called under `m_mutex`.
    std::mutex m_editorMutex;

    // These only ever rise: a position that a search found cannot come to mean a stranger.
    std::uint32_t m_nextPosition = 0;
    std::uint64_t m_nextSerial = 0;

    mutable std::shared_mutex m_mutex;
    Entries m_entries;
    std::unordered_map<std::string, Entries::iterator> m_byId;
    std::unordered_map<std::int32_t, std::vector<const UserCacheEntry*>> m_byCard;
    std::unordered_map<std::uint32_t, const UserCacheEntry*> m_byPosition;
    UserCounts m_counts;
    std::array<NodeUserCounts, kMaxNodeId + 1> m_nodeCounts{};
};

}  // namespace gk::server
