#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/home.h"
#include "platform/mutex.h"

namespace gk::server {

/// The server's end of the talk with the watchdog. Nothing is posted while no watchdog is registered. Any thread may
/// call it.
class CWatchdogLink {
public:
    explicit CWatchdogLink(const CHome& home) : m_home(home) {}

    /// Takes the watchdog that has this mailbox in place of any other. The answer is a `Beat` from the service, so
    /// that a server that cannot serve stays silent.
    void Register(std::string_view mailbox);
    void Unregister();
    bool IsRegistered() const;

    /// A sign of life. Never waits.
    void Beat() const;

    /// For long loops: beats at the first element and at every fiftieth.
    void BeatAt(std::size_t element) const;

    /// The server ends on purpose, and the watchdog is to end too.
    void SayClosed() const;

    /// The server ends and wants to be started again. The watchdog hears nothing after this.
    void SayAborted();

private:
    void Post(std::uint32_t message, Duration patience) const;

    const CHome& m_home;
    mutable CMutex m_mutex;
    std::string m_mailbox GK_GUARDED_BY(m_mutex);
};

}  // namespace gk::server
