#pragma once

/// Locks that the compiler checks.
///
/// Every member that a lock guards says so where it is declared, and every function that expects a lock to be held
/// says that too; clang's thread-safety analysis (`-Wthread-safety`, an error in every clang build) then refuses code
/// that touches such a member without its lock, calls such a function without it, or returns with a lock still held.
/// Under g++ the annotations are empty and the types below cost what the standard ones cost.
///
///     class CQueue {
///     public:
///         void Push(Job job) GK_EXCLUDES(m_mutex) {
///             const CLock lock(m_mutex);
///             m_jobs.push_back(std::move(job));
///             m_changed.NotifyAll();
///         }
///         Job Pop() {
///             CUniqueLock lock(m_mutex);
///             m_changed.Wait(lock, [this]() GK_REQUIRES(m_mutex) { return !m_jobs.empty(); });
///             return TakeLocked();
///         }
///     private:
///         Job TakeLocked() GK_REQUIRES(m_mutex);
///
///         CMutex m_mutex;
///         CConditionVariable m_changed;
///         std::deque<Job> m_jobs GK_GUARDED_BY(m_mutex);
///     };
///
/// - `CLock` holds a mutex for its scope; `CUniqueLock` may also let go and take it again, and is what a
///   `CConditionVariable` waits with (or a `std::condition_variable_any`, where a stop token must wake the wait).
///   `CSharedLock` holds a `CSharedMutex` for reading; `CLock` holds it for writing.
/// - A lambda is checked as a function of its own: one that reads guarded members, such as the predicate of a wait,
///   says `GK_REQUIRES` too.
/// - Where a lock is held in a way that the analysis cannot follow (across a callback, or by an object from one of its
///   calls to the next), the narrowest function that relies on it carries `GK_NO_THREAD_SAFETY_ANALYSIS` and a comment
///   that says why. The locks do not move, as the analysis could not follow them.
/// - The order in which locks nest is drawn in docs/architecture.md.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <shared_mutex>

#include "platform/clock.h"

#if defined(__clang__)
#define GK_THREAD_ANNOTATION(attribute) __attribute__((attribute))
#else
#define GK_THREAD_ANNOTATION(attribute)
#endif

/// On a type: it is a lock.
#define GK_CAPABILITY(name) GK_THREAD_ANNOTATION(capability(name))
/// On a type: an object of it holds a lock from its construction to its destruction.
#define GK_SCOPED_CAPABILITY GK_THREAD_ANNOTATION(scoped_lockable)
/// On a member: it is read and written only with the lock held.
#define GK_GUARDED_BY(lock) GK_THREAD_ANNOTATION(guarded_by(lock))
/// On a pointer member: what it points to is used only with the lock held.
#define GK_PT_GUARDED_BY(lock) GK_THREAD_ANNOTATION(pt_guarded_by(lock))
/// On a function: the caller holds the locks.
#define GK_REQUIRES(...) GK_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
/// On a function: the caller holds the locks, at least for reading.
#define GK_REQUIRES_SHARED(...) GK_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
/// On a function: the caller does not hold the locks, because the function takes them.
#define GK_EXCLUDES(...) GK_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
/// On a function: it takes the locks and returns with them held.
#define GK_ACQUIRE(...) GK_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define GK_ACQUIRE_SHARED(...) GK_THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
/// On a function: it takes the locks when it returns its first argument.
#define GK_TRY_ACQUIRE(...) GK_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
/// On a function: it lets go of the locks, which the caller held.
#define GK_RELEASE(...) GK_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define GK_RELEASE_SHARED(...) GK_THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
/// On the destructor of a scoped lock: it lets go of whatever the object holds, shared or not.
#define GK_RELEASE_GENERIC(...) GK_THREAD_ANNOTATION(release_generic_capability(__VA_ARGS__))
/// On a function: it returns a reference to this lock, so that the caller's use of it is checked.
#define GK_RETURN_CAPABILITY(lock) GK_THREAD_ANNOTATION(lock_returned(lock))
/// On a function: the analysis does not look inside it. Always with a comment that says why.
#define GK_NO_THREAD_SAFETY_ANALYSIS GK_THREAD_ANNOTATION(no_thread_safety_analysis)

namespace gk::inline platform {

/// A mutex that the analysis knows as a lock. Usually taken through `CLock` or `CUniqueLock`.
class GK_CAPABILITY("mutex") CMutex {
public:
    void Lock() GK_ACQUIRE() { m_mutex.lock(); }
    void Unlock() GK_RELEASE() { m_mutex.unlock(); }
    bool TryLock() GK_TRY_ACQUIRE(true) { return m_mutex.try_lock(); }

private:
    friend class CUniqueLock;
    std::mutex m_mutex;
};

/// A mutex that many may hold for reading or one for writing.
class GK_CAPABILITY("mutex") CSharedMutex {
public:
    void Lock() GK_ACQUIRE() { m_mutex.lock(); }
    void Unlock() GK_RELEASE() { m_mutex.unlock(); }
    void LockShared() GK_ACQUIRE_SHARED() { m_mutex.lock_shared(); }
    void UnlockShared() GK_RELEASE_SHARED() { m_mutex.unlock_shared(); }

private:
    std::shared_mutex m_mutex;
};

/// Holds a `CMutex`, or a `CSharedMutex` for writing, for its scope.
template <class Mutex>
class GK_SCOPED_CAPABILITY CLock {
public:
    explicit CLock(Mutex& mutex) GK_ACQUIRE(mutex) : m_mutex(mutex) { mutex.Lock(); }
    ~CLock() GK_RELEASE() { m_mutex.Unlock(); }
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

private:
    Mutex& m_mutex;
};

/// Holds a `CSharedMutex` for reading, for its scope.
class GK_SCOPED_CAPABILITY CSharedLock {
public:
    explicit CSharedLock(CSharedMutex& mutex) GK_ACQUIRE_SHARED(mutex) : m_mutex(mutex) { mutex.LockShared(); }
    ~CSharedLock() GK_RELEASE_GENERIC() { m_mutex.UnlockShared(); }
    CSharedLock(const CSharedLock&) = delete;
    CSharedLock& operator=(const CSharedLock&) = delete;

private:
    CSharedMutex& m_mutex;
};

/// Holds a `CMutex` for its scope, but may let go of it and take it again; what a `CConditionVariable` waits with.
class GK_SCOPED_CAPABILITY CUniqueLock {
public:
    explicit CUniqueLock(CMutex& mutex) GK_ACQUIRE(mutex) : m_lock(mutex.m_mutex) {}
    ~CUniqueLock() GK_RELEASE_GENERIC() = default;
    CUniqueLock(const CUniqueLock&) = delete;
    CUniqueLock& operator=(const CUniqueLock&) = delete;

    void Lock() GK_ACQUIRE() { m_lock.lock(); }
    void Unlock() GK_RELEASE() { m_lock.unlock(); }
    bool OwnsLock() const { return m_lock.owns_lock(); }

    /// The standard's names, so that a `std::condition_variable_any` can wait with it too: only where a stop token
    /// must wake the wait, as the plain one is cheaper.
    void lock() GK_ACQUIRE() { m_lock.lock(); }
    void unlock() GK_RELEASE() { m_lock.unlock(); }

private:
    friend class CConditionVariable;
    std::unique_lock<std::mutex> m_lock;
};

/// A condition variable that waits with a `CUniqueLock`. The lock is held again whenever a wait returns, and so
/// whenever a predicate runs: a predicate that reads guarded members says `GK_REQUIRES`.
class CConditionVariable {
public:
    void NotifyOne() noexcept { m_condition.notify_one(); }
    void NotifyAll() noexcept { m_condition.notify_all(); }

    void Wait(CUniqueLock& lock) { m_condition.wait(lock.m_lock); }

    template <class Predicate>
    void Wait(CUniqueLock& lock, Predicate done) {
        m_condition.wait(lock.m_lock, std::move(done));
    }

    /// In real time, for those who count it themselves. May also wake early.
    void WaitFor(CUniqueLock& lock, Duration span) { m_condition.wait_for(lock.m_lock, span); }

    /// Until `done()` holds (true) or `span` has passed in real time (false).
    template <class Predicate>
    bool WaitFor(CUniqueLock& lock, Duration span, Predicate done) {
        return m_condition.wait_for(lock.m_lock, span, std::move(done));
    }

    /// Until `done()` holds (true) or `clock` reaches the deadline (false).
    template <class Predicate>
    bool WaitUntil(CUniqueLock& lock, const CClock& clock, TimePoint deadline, Predicate done)
        GK_NO_THREAD_SAFETY_ANALYSIS  // `done` needs the lock that `lock` holds, which the analysis cannot tie to it.
    {
        while (!done()) {
            if (clock.Now() >= deadline) return false;
            WaitFor(lock, clock.BlockingTime(deadline));
        }
        return true;
    }

private:
    std::condition_variable m_condition;
};

}  // namespace gk::inline platform
