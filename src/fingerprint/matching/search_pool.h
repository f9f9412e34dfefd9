#pragma once

#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/mutex.h"

namespace gk::fingerprint {

/// Threads that help whoever searches, shared by all searches. A search is cut into shares, handed out one at a time;
/// the thread that runs it takes shares too, so it ends even while every helper is busy, and helpers serve the oldest
/// search first.
///
/// The system may take the processor from a thread in the middle of a share and give it back only a time slice later,
/// milliseconds after every other share is done. So once no share is left to hand out, idle threads (the caller
/// first) do again the shares that are still in other threads' hands; the first to finish a share counts it, and a
/// search returns as soon as every share is counted, without waiting for the threads that were held up.
class CSearchPool {
public:
    /// One search's work. Every thread that takes part shares it, so that one still busy with a share that another
    /// thread has finished keeps alive what it reads until it leaves, after `Run` has returned.
    class CWork {
    public:
        virtual ~CWork() = default;

        /// The next share, or none once none is left. Asked by one thread at a time, and never again after `Run` has
        /// returned.
        virtual std::optional<std::size_t> Next() = 0;

        /// Does a share and says whether it ends the work. Two threads may do one share at once, so it must give the
        /// same answer each time and change nothing that the other relies on.
        virtual bool Ends(std::size_t share) = 0;
    };

    /// `threads` counts the caller of `Run` too, so 1 starts no helper.
    explicit CSearchPool(std::size_t threads);
    ~CSearchPool();

    CSearchPool(const CSearchPool&) = delete;
    CSearchPool& operator=(const CSearchPool&) = delete;

    std::size_t ThreadCount() const { return m_helpers.size() + 1; }

    /// Returns once every share handed out is done, or one ends the work; then the first share found to end it. An
    /// exception that the work throws ends it and comes out here.
    std::optional<std::size_t> Run(const std::shared_ptr<CWork>& work);

private:
    struct Job;

    void Help(const std::stop_token& stop);

    /// Takes shares until none is left or the work is over, holding each in the job's `hand`.
    static void TakePart(Job& job, std::size_t hand);

    /// Does again the shares still in other threads' hands, until none is.
    static void TakeOver(Job& job, std::size_t hand);

    CMutex m_mutex;
    std::condition_variable_any m_work;  ///< A job came, or the pool stops.
    /// Those that may still have shares to hand out, the oldest first.
    std::list<std::shared_ptr<Job>> m_jobs GK_GUARDED_BY(m_mutex);
    std::vector<std::jthread> m_helpers;
};

/// The processors that this process may run on.
std::size_t UsableProcessors();

}  // namespace gk::fingerprint
