#pragma once

#include <functional>
#include <utility>

#include "platform/clock.h"
#include "platform/mutex.h"

namespace gk::server {

/// Keeps the doors busy while consoles delete users in bulk.
///
/// The lock lifts when every bulk deletion has ended, or after thirty seconds without a deletion, so that a console
/// that dies cannot keep the doors shut. Bulk deletions that never ended are forgotten ten minutes after that.
class CBatchLock {
public:
    /// `stopAuthentications` ends those that are running and waits for them.
    CBatchLock(const CClock& clock, std::function<void()> stopAuthentications)
        : m_clock(clock), m_stopAuthentications(std::move(stopAuthentications)) {}

    /// A bulk deletion begins, or `count` of them end. Both return how many are left.
    int Begin();
    int End(int count);

    /// A user is being deleted, which keeps a held lock up.
    void NoteActivity();

    bool IsHeld() const;

private:
    /// The bulk deletions that have been neither ended nor forgotten.
    int Announced() const GK_REQUIRES(m_mutex);
    bool Holds() const GK_REQUIRES(m_mutex);

    const CClock& m_clock;
    const std::function<void()> m_stopAuthentications;
    mutable CMutex m_mutex;
    int m_announced GK_GUARDED_BY(m_mutex) = 0;
    TimePoint m_liftsAt GK_GUARDED_BY(m_mutex);
};

}  // namespace gk::server
