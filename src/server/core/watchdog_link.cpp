#include "server/core/watchdog_link.h"

#include "platform/mailbox.h"
#include "protocol/local_messages.h"

namespace gk::server {
namespace {

constexpr std::size_t kElementsPerBeat = 50;

// A beat may be lost in a full mailbox; the last words must get through.
constexpr Duration kFarewellPatience = std::chrono::seconds(2);

}  // namespace

void CWatchdogLink::Register(std::string_view mailbox) {
    const CLock lock(m_mutex);
    m_mailbox = mailbox;
}

void CWatchdogLink::Unregister() {
    const CLock lock(m_mutex);
    m_mailbox.clear();
}

bool CWatchdogLink::IsRegistered() const {
    const CLock lock(m_mutex);
    return !m_mailbox.empty();
}

void CWatchdogLink::Beat() const {
    Post(WM_WATCHDOG_ALIVE, Duration::zero());
}

void CWatchdogLink::BeatAt(std::size_t element) const {
    if (element % kElementsPerBeat == 0) Beat();
}

void CWatchdogLink::SayClosed() const {
    Post(WM_WATCHDOG_SERVER_CLOSED, kFarewellPatience);
}

void CWatchdogLink::SayAborted() {
    Post(WM_WATCHDOG_ABORT, kFarewellPatience);
    Unregister();
}

void CWatchdogLink::Post(std::uint32_t message, Duration patience) const {
    CUniqueLock lock(m_mutex);
    const std::string mailbox = m_mailbox;
    lock.Unlock();
    if (!mailbox.empty()) PostLocalMessage(m_home, mailbox, {.id = message}, patience);
}

}  // namespace gk::server
