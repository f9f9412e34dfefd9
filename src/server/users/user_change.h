#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "server/users/user_cache.h"
#include "server/users/user_distribution.h"

namespace gk::server {

/// One change of users, made in the only order that keeps the database, the cache and the terminals in step, and the
/// type through which every change of users and their links goes:
///
///     CUserChange change(distribution, users, context);     // Nobody else changes a user from now on.
///     result = change.Write([&] {                           // One transaction, committed or rolled back.
///         ResultCode written = db::GKDB_UpdateUserInfo(...);
///         return written == kOk ? change.Queue(nodes, userId) : written;   // The rows of the terminals concerned.
///     });
///     if (result == kOk) change.Cache().SetRecord(stored);  // Only what was committed reaches the cache.
///     if (result == kOk) result = change.Release();         // Lets others change users; then waits for the disk.
///     distribution.Update(change.Deliveries(), ...);        // Tells the terminals.
///
/// The rows are written in the change's own transaction, so a change that a console was told of is owed to every
/// terminal that it concerns, whatever becomes of the server; and the deliveries know those rows. The editor is not
/// held over the wait for the disk: the cache takes the change once it is committed, when the database shows it to its
/// other connections too, and the change answers no console and reaches no terminal before it is on the disk.
class CUserChange {
public:
    /// Takes the cache's editor.
    CUserChange(CUserDistribution& distribution, CUserCache& users, const ChangeContext& context)
        : m_distribution(distribution), m_editor(users.Edit()), m_context(context) {}

    CUserChange(const CUserChange&) = delete;
    CUserChange& operator=(const CUserChange&) = delete;

    /// Waits for the disk if a committed change was not released.
    ~CUserChange();

    CDatabase& Database() const { return m_context.database; }

    /// Runs `write` in one transaction, which it commits when `write` succeeds and rolls back otherwise. Once, and
    /// before `Deliveries`.
    ResultCode Write(const std::function<ResultCode()>& write);

    /// Only inside `Write`, after the change has written, so that it holds the writer's turn: the rows of the user for
    /// those terminals. The deliveries know them.
    ResultCode Queue(std::span<const NodeId> nodes, const std::string& userId) { return Queue(nodes, userId, m_rows); }

    /// The same for a change of several users, each with rows of his own.
    ResultCode Queue(std::span<const NodeId> nodes, const std::string& userId, QueuedRows& rows);

    /// Only after a `Write` that committed: the cache takes the change.
    CUserCache::CEditor& Cache();

    /// What the change queued with itself, for a delivery that is made later.
    const QueuedRows& Rows() const { return m_rows; }

    /// Lets other changes begin, and returns once the change is on the disk. Only after a `Write` that committed, once.
    ResultCode Release();

    /// What the deliveries of this change need. Only after `Release`.
    ChangeContext Deliveries() { return Deliveries(m_rows); }
    ChangeContext Deliveries(const QueuedRows& rows);

private:
    void RequireCommitted() const;

    CUserDistribution& m_distribution;
    std::optional<CUserCache::CEditor> m_editor;
    const ChangeContext m_context;
    QueuedRows m_rows;
    bool m_writing = false;
    bool m_committed = false;
    bool m_released = false;
};

}  // namespace gk::server
