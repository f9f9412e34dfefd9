#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <list>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace gk::fingerprint {

/// Threads that help whoever searches, shared by all searches. A search is cut into shares; the thread that runs it
/// takes shares too, so it ends even while every helper is busy. Helpers serve the oldest search first.
class CSearchPool {
public:
    /// Shares of the work come from this; it returns false once none is left to take. Several threads call it at once.
    using TakeShare = std::function<bool()>;

    /// `threads` counts the caller of `Run` too, so 1 starts no helper.
    explicit CSearchPool(std::size_t threads);
    ~CSearchPool();

    CSearchPool(const CSearchPool&) = delete;
    CSearchPool& operator=(const CSearchPool&) = delete;

    std::size_t ThreadCount() const { return m_helpers.size() + 1; }

    /// Returns once every share is taken and no thread is still inside `takeShare`. An exception that `takeShare`
    /// throws ends the search and comes out here.
    void Run(const TakeShare& takeShare);

private:
    struct Job {
        const TakeShare* takeShare;
        int helping = 0;
        std::exception_ptr failure;
    };

    void Help(const std::stop_token& stop);

    /// Takes shares until none is left, and keeps the first exception.
    static void Drain(Job& job, std::exception_ptr& failure);

    std::mutex m_mutex;
    std::condition_variable_any m_work;  ///< A job came, or the pool stops.
    std::condition_variable m_left;      ///< A helper left a job.
    std::list<Job*> m_jobs;              ///< Those that may still have shares, the oldest first.
    std::vector<std::jthread> m_helpers;
};

/// The processors that this process may run on.
std::size_t UsableProcessors();

}  // namespace gk::fingerprint
