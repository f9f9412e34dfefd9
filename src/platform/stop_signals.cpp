#include "platform/stop_signals.h"

#include <csignal>

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace gk::inline platform {
namespace {

sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    return signals;
}

}  // namespace

void HoldStopSignals() {
    sigset_t signals = StopSignals();
    sigaddset(&signals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

CStopSignals::CStopSignals(std::function<void()> handler) {
    const sigset_t signals = StopSignals();
    m_signals = CDescriptor(signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK));
    if (!m_signals) ThrowSystemError("Cannot watch for signals");

    m_thread = std::jthread([this, onSignal = std::move(handler)](const std::stop_token& stop) {
        while (WaitForDescriptor(m_signals.Get(), POLLIN, kForever, stop)) {
            signalfd_siginfo received;
            if (read(m_signals.Get(), &received, sizeof received) > 0) onSignal();
        }
    });
}

}  // namespace gk::inline platform
