#include "fingerprint/matching/search_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>

#include <sched.h>

namespace gk::fingerprint {
namespace {

/// What a thread's hand holds when it has no share in progress; a share is held as its number plus one.
constexpr std::size_t kEmptyHand = 0;

/// The processors' unit of sharing memory.
constexpr std::size_t kCacheLine = 64;

/// Apart from the others', as its thread writes it at every share.
struct alignas(kCacheLine) Hand {
    std::atomic<std::size_t> held = kEmptyHand;
    std::atomic<std::size_t> done = 0;  ///< Shares that it held and that were counted, by its thread or another.
};

constexpr std::size_t Held(std::size_t share) {
    return share + 1;
}

}  // namespace

/// What the threads that take part in one run share. Every share that is handed out is counted once, by the first
/// thread to finish it, whether the one that took it or one that did it again; the run ends when the count reaches
/// the shares handed out after the last, or when a share ends the work. Each hand counts its own shares, as one count
/// for all would pass between the processors at every share.
struct CSearchPool::Job {
    Job(std::shared_ptr<CWork> theWork, std::size_t threads) : work(std::move(theWork)), hands(threads) {}

    /// The next share, now in `hand`, or none once no share is left.
    std::optional<std::size_t> HandOut(Hand& hand) GK_EXCLUDES(turn) {
        const CLock lock(turn);
        if (exhausted || over) return std::nullopt;
        std::optional<std::size_t> share;
        try {
            share = work->Next();
        } catch (...) {
            // Before the shares run out, lest the last one to be done end the run as if all went well.
            End(std::nullopt, std::current_exception());
            exhausted = true;
            return std::nullopt;
        }
        if (!share) {
            exhausted = true;
            EndIfAllDone();
            return std::nullopt;
        }
        ++handedOut;
        // Thieves look only once no share is left to hand out, which they learn under `turn`.
        hand.held.store(Held(*share), std::memory_order_relaxed);
        return share;
    }

    /// Counts the share in `hand` if no other thread has yet.
    void Finish(Hand& hand, std::size_t share, bool endsTheWork) {
        std::size_t held = Held(share);
        if (!hand.held.compare_exchange_strong(held, kEmptyHand)) return;
        if (endsTheWork) return End(share, nullptr);
        ++hand.done;
        EndIfAllDone();
    }

    /// Called under `turn`, or once `exhausted` has made `handedOut` final, which the analysis cannot tell apart.
    void EndIfAllDone() GK_NO_THREAD_SAFETY_ANALYSIS {
        if (!exhausted) return;
        std::size_t done = 0;
        for (const Hand& hand : hands) {
            done += hand.done;
        }
        if (done == handedOut) End(std::nullopt, nullptr);
    }

    /// The first call decides how the run ends: by a share that ends the work, by a failure, or with every share done.
    void End(std::optional<std::size_t> endingShare, std::exception_ptr error) {
        if (ending.exchange(true)) return;
        ended = endingShare;
        failure = std::move(error);
        over = true;
        over.notify_all();
    }

    // In groups by how often they change, so that taking and finishing a share bring no more memory from another
    // processor than the turn's own.
    alignas(kCacheLine) CMutex turn;                ///< Lets one thread at a time ask for the next share.
    std::size_t handedOut GK_GUARDED_BY(turn) = 0;  ///< Final once `exhausted` is set.

    alignas(kCacheLine) const std::shared_ptr<CWork> work;
    std::vector<Hand> hands;              ///< One for each thread that takes part; a thread joins once.
    std::atomic<bool> exhausted = false;  ///< No share is left to hand out. Set under `turn`.

    alignas(kCacheLine) std::atomic<std::size_t> joined = 0;  ///< The hands given to threads so far.
    std::atomic<bool> ending = false;
    std::atomic<bool> over = false;  ///< Set once `ended` and `failure` are.
    std::optional<std::size_t> ended;
    std::exception_ptr failure;
};

CSearchPool::CSearchPool(std::size_t threads) {
    for (std::size_t helper = 1; helper < threads; ++helper) {
        m_helpers.emplace_back([this](const std::stop_token& stop) { Help(stop); });
    }
}

CSearchPool::~CSearchPool() {
    for (std::jthread& helper : m_helpers) {
        helper.request_stop();
    }
    m_work.notify_all();
}

std::optional<std::size_t> CSearchPool::Run(const std::shared_ptr<CWork>& work) {
    const auto job = std::make_shared<Job>(work, ThreadCount());
    if (!m_helpers.empty()) {
        const CLock lock(m_mutex);
        m_jobs.push_back(job);
    }
    m_work.notify_all();

    const std::size_t hand = job->joined++;
    TakePart(*job, hand);
    TakeOver(*job, hand);
    job->over.wait(false);
    {
        // Waits for a thread that is still asking for a share, as the work may not be asked once this returns; any
        // that asks later finds the work over.
        const CLock turn(job->turn);
    }
    if (!m_helpers.empty()) {
        const CLock lock(m_mutex);
        m_jobs.remove(job);
    }
    if (job->failure) std::rethrow_exception(job->failure);
    return job->ended;
}

void CSearchPool::Help(const std::stop_token& stop) {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            CUniqueLock lock(m_mutex);
            if (!m_work.wait(lock, stop, [&]() GK_REQUIRES(m_mutex) { return !m_jobs.empty(); })) return;
            job = m_jobs.front();
        }
        // A helper leaves a job once no share is left, and removes it before it looks for the next one, so it joins
        // each at most once and the job's hands suffice.
        const std::size_t hand = job->joined++;
        TakePart(*job, hand);
        bool othersWait = false;
        {
            // The caller removes it as well, whichever is first.
            const CLock lock(m_mutex);
            m_jobs.remove(job);
            othersWait = !m_jobs.empty();
        }
        // Shares that nobody holds yet, of the next search, come before those that another thread is doing.
        if (!othersWait) TakeOver(*job, hand);
    }
}

void CSearchPool::TakePart(Job& job, std::size_t hand) {
    Hand& mine = job.hands[hand];
    try {
        while (!job.over) {
            const std::optional<std::size_t> share = job.HandOut(mine);
            if (!share) return;
            job.Finish(mine, *share, job.work->Ends(*share));
        }
    } catch (...) {
        job.End(std::nullopt, std::current_exception());
    }
}

void CSearchPool::TakeOver(Job& job, std::size_t hand) {
    // No share is handed out any more, so a hand only empties: a second round finds empty every hand that the first
    // found held. Each thread starts after its own hand, so that threads that come at once take different shares.
    try {
        for (bool anyHeld = true; anyHeld && !job.over;) {
            anyHeld = false;
            for (std::size_t step = 1; step <= job.hands.size() && !job.over; ++step) {
                Hand& other = job.hands[(hand + step) % job.hands.size()];
                const std::size_t held = other.held;
                if (held == kEmptyHand) continue;
                anyHeld = true;
                job.Finish(other, held - 1, job.work->Ends(held - 1));
            }
        }
    } catch (...) {
        job.End(std::nullopt, std::current_exception());
    }
}

std::size_t UsableProcessors() {
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (sched_getaffinity(0, sizeof processors, &processors) != 0)
        return std::max(std::thread::hardware_concurrency(), 1U);
    return std::max(CPU_COUNT(&processors), 1);
}

}  // namespace gk::fingerprint
