#include "fingerprint/matching/search_pool.h"

#include <algorithm>

#include <sched.h>

namespace gk::fingerprint {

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

void CSearchPool::Run(const TakeShare& takeShare) {
    Job job{.takeShare = &takeShare};
    if (!m_helpers.empty()) {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(&job);
    }
    m_work.notify_all();

    std::exception_ptr failure;
    Drain(job, failure);

    std::unique_lock lock(m_mutex);
    m_jobs.remove(&job);
    m_left.wait(lock, [&] { return job.helping == 0; });
    if (!failure) failure = job.failure;
    lock.unlock();
    if (failure) std::rethrow_exception(failure);
}

void CSearchPool::Help(const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    while (m_work.wait(lock, stop, [&] { return !m_jobs.empty(); })) {
        Job& job = *m_jobs.front();
        ++job.helping;
        lock.unlock();
        std::exception_ptr failure;
        Drain(job, failure);
        lock.lock();
        // Nothing is left to take, so no other helper need come; the caller removes it as well, whichever is first.
        m_jobs.remove(&job);
        if (failure && !job.failure) job.failure = failure;
        --job.helping;
        m_left.notify_all();
    }
}

void CSearchPool::Drain(Job& job, std::exception_ptr& failure) {
    try {
        while ((*job.takeShare)()) {
        }
    } catch (...) {
        failure = std::current_exception();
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
