#include "platform/descriptor.h"

#include <cerrno>
#include <optional>
#include <system_error>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace gk::inline platform {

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

CWakeEvent::CWakeEvent() : m_event(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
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
    std::optional<CWakeEvent> stopped;
    if (stop.stop_possible()) stopped.emplace();
    const std::stop_callback wake(stop, [&] { stopped->Signal(); });

    const CClock& clock = SystemClock();
    const TimePoint deadline = clock.Now() + timeout;
    pollfd watched[] = {{fd, events, 0}, {stopped ? stopped->Descriptor() : -1, POLLIN, 0}};
    do {
        const int ready = poll(watched, std::size(watched), static_cast<int>(clock.BlockingTime(deadline).count()));
        if (ready > 0) return watched[1].revents == 0;
        if (ready < 0 && errno != EINTR) return false;
    } while (clock.Now() < deadline);
    return false;
}

void ThrowSystemError(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace gk::inline platform
