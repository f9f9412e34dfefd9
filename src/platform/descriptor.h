#pragma once

#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/export.h"

namespace gk::inline platform {

/// Owns a file descriptor.
class GK_EXPORT CDescriptor {
public:
    CDescriptor() = default;
    explicit CDescriptor(int fd) : m_fd(fd) {}
    CDescriptor(CDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    CDescriptor& operator=(CDescriptor&& other) noexcept;
    ~CDescriptor() { Close(); }

    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void Close();

private:
    int m_fd = -1;
};

/// Wakes a thread that polls: its descriptor is readable from `Signal` until `Clear`.
class GK_EXPORT CWakeEvent {
public:
    CWakeEvent();

    int Descriptor() const { return m_event.Get(); }
    void Signal() const;
    void Clear() const;

private:
    CDescriptor m_event;
};

/// Waits in real time for one of the poll `events`, an error or a hang-up. False after the time-out or a stop request.
GK_EXPORT bool WaitForDescriptor(int fd, short events, Duration timeout, const std::stop_token& stop = {});

/// The time-out that never passes.
inline constexpr Duration kForever = std::chrono::years(100);

/// Throws `std::system_error` for the current `errno`.
[[noreturn]] void ThrowSystemError(const std::string& what);

}  // namespace gk::inline platform
