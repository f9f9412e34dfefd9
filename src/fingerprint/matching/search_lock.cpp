#include "fingerprint/matching/search_lock.h"

#include <utility>

namespace gk::fingerprint {

CSearchLock::CHold::CHold(CHold&& other) noexcept
    : m_lock(std::exchange(other.m_lock, nullptr)), m_changing(other.m_changing) {}

CSearchLock::CHold::~CHold() {
    if (m_lock) m_lock->End(m_changing);
}

CSearchLock::CHold CSearchLock::ForSearch() {
    const CLock turn(m_turnstile);
    CUniqueLock lock(m_mutex);
    m_free.Wait(lock, [&]() GK_REQUIRES(m_mutex) { return !m_changing; });
    ++m_searches;
    return CHold(*this, false);
}

CSearchLock::CHold CSearchLock::ForChange() {
    const CLock turn(m_turnstile);
    CUniqueLock lock(m_mutex);
    m_free.Wait(lock, [&]() GK_REQUIRES(m_mutex) { return !m_changing && m_searches == 0; });
    m_changing = true;
    return CHold(*this, true);
}

void CSearchLock::End(bool changing) {
    const CLock lock(m_mutex);
    if (changing) {
        m_changing = false;
    } else if (--m_searches > 0) {
        return;
    }
    m_free.NotifyAll();
}

}  // namespace gk::fingerprint
