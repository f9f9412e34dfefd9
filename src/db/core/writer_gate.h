#pragma once

#include <list>
#include <thread>

#include "platform/mutex.h"

namespace gk::db {

class CSession;

/// Lets one thread at a time write to a database, in the order in which they came.
///
/// A writer takes it before any other lock and keeps it until its transaction has ended, which may be several calls
/// later. So nobody waits inside the database for a lock whose holder is waiting for one of ours.
class CWriterGate {
public:
    /// Returns at once when this thread holds it for this session. Throws `CFailure` when it holds it for another,
    /// which would be a wait for itself, and after a minute.
    void Enter(const CSession& session);

    /// From any thread. Does nothing unless it is held for this session.
    void Leave(const CSession& session);

    /// Whether this thread holds it for this session.
    bool Holds(const CSession& session) const;

    /// Whether this thread holds it for this session while another writer waits.
    bool IsAwaited(const CSession& session) const;

private:
    struct Writer {
        const CSession* session = nullptr;
        std::thread::id thread = std::this_thread::get_id();
        CConditionVariable* turn = nullptr;  ///< Only valid while it waits.
    };

    bool IsHeldBy(const CSession& session) const GK_REQUIRES(m_mutex);

    mutable CMutex m_mutex;
    std::list<Writer> m_queue GK_GUARDED_BY(m_mutex);  ///< The first one holds the gate.
};

}  // namespace gk::db
