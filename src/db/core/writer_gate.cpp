#include "db/core/writer_gate.h"

#include <chrono>

#include "db/storage/failure.h"

namespace gk::db {
namespace {

/// Far longer than any transaction: only one that was never ended makes a writer wait it out.
constexpr std::chrono::minutes kLongestWait{1};

}  // namespace

void CWriterGate::Enter(const CSession& session) {
    CUniqueLock lock(m_mutex);
    if (!m_queue.empty() && m_queue.front().thread == std::this_thread::get_id()) {
        if (m_queue.front().session == &session) return;
        throw CFailure(GKDBSVR_ERR_SQL_SERIALIZE_FAILURE, "This thread has writes pending on another connection");
    }

    CConditionVariable turn;
    const auto place = m_queue.insert(m_queue.end(), {.session = &session, .turn = &turn});
    if (!turn.WaitFor(lock, kLongestWait, [&]() GK_REQUIRES(m_mutex) { return place == m_queue.begin(); })) {
        m_queue.erase(place);
        throw CFailure(GKDBSVR_ERR_SQL_SERIALIZE_FAILURE, "Another thread has left its transaction open");
    }
    place->turn = nullptr;
}

void CWriterGate::Leave(const CSession& session) {
    const CLock lock(m_mutex);
    // One that is first but has not woken up yet does not hold it.
    if (m_queue.empty() || m_queue.front().session != &session || m_queue.front().turn) return;
    m_queue.pop_front();
    if (!m_queue.empty()) m_queue.front().turn->NotifyOne();
}

bool CWriterGate::Holds(const CSession& session) const {
    const CLock lock(m_mutex);
    return IsHeldBy(session);
}

bool CWriterGate::IsAwaited(const CSession& session) const {
    const CLock lock(m_mutex);
    return m_queue.size() >= 2 && IsHeldBy(session);
}

bool CWriterGate::IsHeldBy(const CSession& session) const {
    if (m_queue.empty()) return false;
    const Writer& holder = m_queue.front();
    return holder.session == &session && holder.thread == std::this_thread::get_id() && !holder.turn;
}

}  // namespace gk::db
