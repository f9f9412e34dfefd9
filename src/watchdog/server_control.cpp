#include "watchdog/server_control.h"

#include <csignal>
#include <cstdio>
#include <system_error>

#include "platform/instance_lock.h"
#include "platform/mailbox.h"
#include "protocol/local_messages.h"

namespace gk::watchdog {
namespace {

constexpr Duration kCancelPatience = std::chrono::seconds(5);

}  // namespace

bool CServerProgram::IsPresent() {
    const bool isLocked = LockHolder().has_value();
    if (m_starting && (isLocked || !m_starting->IsRunning())) {
        m_children.push_back(std::move(*m_starting));
        m_starting.reset();
    }
    std::erase_if(m_children, [](CProcess& child) { return !child.IsRunning(); });
    return isLocked || m_starting;
}

void CServerProgram::Post(std::uint32_t message) {
    LocalMessage posted{.id = message};
    posted.replyTo = kWatchdogNames.mailbox;
    PostLocalMessage(m_home, kServerNames.mailbox, posted);
}

void CServerProgram::Start() {
    try {
        m_starting = CProcess::Start({.program = m_program});
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
}

void CServerProgram::Terminate() {
    if (const auto holder = LockHolder()) {
        // Had it ended before it was opened, its id could be another program's by now.
        const auto server = CProcess::Open(*holder);
        if (server && LockHolder() == holder) server->Signal(SIGKILL);
    } else if (m_starting) {
        m_starting->Signal(SIGKILL);
    }
}

void CServerProgram::CancelStart() {
    if (!m_starting) return;
    m_starting->Signal(SIGTERM);
    m_starting->Wait(kCancelPatience);
}

std::optional<pid_t> CServerProgram::LockHolder() const {
    try {
        return CInstanceLock::Holder(m_home, kServerNames.lock);
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return std::nullopt;
    }
}

}  // namespace gk::watchdog
