#include "server/core/batch_lock.h"

#include <algorithm>

namespace gk::server {
namespace {

constexpr Duration kQuietWindow = std::chrono::seconds(30);
constexpr Duration kForgetAfter = std::chrono::minutes(10);

}  // namespace

int CBatchLock::Begin() {
    CUniqueLock lock(m_mutex);
    const int announced = m_announced = Announced() + 1;
    m_liftsAt = m_clock.Now() + kQuietWindow;
    lock.Unlock();

    m_stopAuthentications();
    return announced;
}

int CBatchLock::End(int count) {
    const CLock lock(m_mutex);
    m_announced = std::max(Announced() - std::max(count, 0), 0);
    return m_announced;
}

void CBatchLock::NoteActivity() {
    const CLock lock(m_mutex);
    if (Holds()) m_liftsAt = m_clock.Now() + kQuietWindow;
}

bool CBatchLock::IsHeld() const {
    const CLock lock(m_mutex);
    return Holds();
}

int CBatchLock::Announced() const {
    return m_clock.Now() < m_liftsAt + kForgetAfter ? m_announced : 0;
}

bool CBatchLock::Holds() const {
    return m_announced > 0 && m_clock.Now() < m_liftsAt;
}

}  // namespace gk::server
