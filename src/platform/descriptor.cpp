#include "platform/descriptor.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace gk::inline platform {
namespace {

/// How often a wait looks for a stop request when the process has no descriptor left to be woken through.
constexpr Duration kStopCheckPeriod(50);

CDescriptor NewEvent() {
    return CDescriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
}

}  // namespace

CDescriptor& CDescriptor::operator=(CDescriptor&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void CDescriptor::Close() {
    if (m_fd >= 0) close(std::exchange(m_fd, -1));
}

CWakeEvent::CWakeEvent() : m_event(NewEvent()) {
    if (!m_event) ThrowSystemError("Cannot create an event");
}

void CWakeEvent::Signal() const {
    eventfd_write(m_event.Get(), 1);
}

void CWakeEvent::Clear() const {
    eventfd_t count = 0;
    eventfd_read(m_event.Get(), &count);
}

bool WaitForDescriptor(int fd, short events, Duration timeout, const std::stop_token& stop) {
    // Anybody can use the descriptors up by connecting to a port, so that must not be a failure here.
    const CDescriptor stopped = stop.stop_possible() ? NewEvent() : CDescriptor();
    const Duration longest = stop.stop_possible() && !stopped ? kStopCheckPeriod : kForever;
    const std::stop_callback wake(stop, [&] {
        if (stopped) eventfd_write(stopped.Get(), 1);
    });

    const CClock& clock = SystemClock();
    const TimePoint deadline = clock.Now() + timeout;
    pollfd watched[] = {{fd, events, 0}, {stopped.Get(), POLLIN, 0}};
    do {
        const Duration span = std::min(clock.BlockingTime(deadline), longest);
        const int ready = poll(watched, std::size(watched), static_cast<int>(span.count()));
        if (stop.stop_requested()) return false;
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    } while (clock.Now() < deadline);
    return false;
}

void ThrowSystemError(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace gk::inline platform
