#pragma once

#include <cstddef>

#include "platform/mutex.h"

namespace gk::fingerprint {

/// Lets searches share the users of an index and a change have them alone. A change waits only for the searches that
/// began before it, as those that come while it waits wait behind it. Unlike a shared mutex, a search's hold may end
/// on another thread than the one that took it: on the last of the threads that took part in the search.
class CSearchLock {
public:
    /// Ends when destroyed, on whichever thread.
    class CHold {
    public:
        CHold(CHold&& other) noexcept;
        CHold& operator=(CHold&&) = delete;
        ~CHold();

    private:
        friend class CSearchLock;
        CHold(CSearchLock& lock, bool changing) : m_lock(&lock), m_changing(changing) {}

        CSearchLock* m_lock;
        bool m_changing;
    };

    CHold ForSearch();
    CHold ForChange();

private:
    void End(bool changing) GK_EXCLUDES(m_mutex);

    /// Held while waiting, as searches that overlap would otherwise keep a change out for ever.
    CMutex m_turnstile;
    CMutex m_mutex;
    CConditionVariable m_free;  ///< The last search or the change ended.
    std::size_t m_searches GK_GUARDED_BY(m_mutex) = 0;
    bool m_changing GK_GUARDED_BY(m_mutex) = false;
};

}  // namespace gk::fingerprint
