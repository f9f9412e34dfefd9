#include "server/access/authenticator.h"

#include <algorithm>
#include <system_error>

#include "termlink/terminal_link.h"

namespace gk::server {
namespace {

constexpr Duration kStopPatience = std::chrono::seconds(5);

}  // namespace

ResultCode CAuthenticator::OnAuthenticateRequest(NodeId node, std::uint32_t tag, const GKAuthRequest& header,
                                                 const GKAuthData& factors) {
    const AuthRequest request{
        .node = node, .tag = tag, .kind = header.kind, .userId = header.userId, .factor = factors.first};

    std::unique_lock lock(m_mutex);
    StopAndWait(lock, node);
    if (IsBusy()) return GKCOMSVR_ERR_SERVER_BUSY;

    if (!request.HasFingerprint()) {
        lock.unlock();
        ProcessAuthenticate(request, {});
        return kOk;
    }

    m_jobs.push_back({.node = node});
    Job& job = m_jobs.back();
    try {
        job.thread = std::jthread(
            [this, request, &job](const std::stop_token& stop) { AuthenticateThreadProc(stop, request, job); });
    } catch (const std::system_error&) {
        m_jobs.pop_back();
        return GKCOMSVR_ERR_SERVER_BUSY;
    }
    return kOk;
}

ResultCode CAuthenticator::OnAuthenticateCancel(NodeId node) {
    const std::lock_guard lock(m_mutex);
    RequestStop(node);
    return kOk;
}

void CAuthenticator::StopAll() {
    std::unique_lock lock(m_mutex);
    StopAndWait(lock, std::nullopt);
}

void CAuthenticator::RequestStop(std::optional<NodeId> node) {
    for (Job& job : m_jobs) {
        if (!node || job.node == *node) job.thread.request_stop();
    }
}

void CAuthenticator::StopAndWait(std::unique_lock<std::mutex>& lock, std::optional<NodeId> node) {
    RequestStop(node);
    m_services.clock.WaitUntil(m_jobDone, lock, m_services.clock.Now() + kStopPatience, [&] {
        return std::ranges::all_of(m_jobs, [&](const Job& job) { return job.done || (node && job.node != *node); });
    });
    m_jobs.remove_if([](const Job& job) { return job.done; });
}

bool CAuthenticator::IsBusy() const {
    const std::int32_t limit = m_services.options.Get().max_auth_count;
    return m_services.batchLock.IsHeld() || (limit > 0 && std::ssize(m_jobs) >= limit);
}

void CAuthenticator::AuthenticateThreadProc(const std::stop_token& stop, const AuthRequest& request, Job& job) {
    ProcessAuthenticate(request, stop);
    const std::lock_guard lock(m_mutex);
    job.done = true;
    m_jobDone.notify_all();
}

void CAuthenticator::ProcessAuthenticate(const AuthRequest& request, const std::stop_token& stop) const {
    const Verdict verdict = m_checks.Decide(request, stop);
    termlink::GKCOM_SendAuthenticateResult(request.node, request.tag, verdict.outcome, &verdict.userId);
}

}  // namespace gk::server
