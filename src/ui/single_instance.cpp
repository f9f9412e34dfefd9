#include "ui/single_instance.h"

#include <chrono>
#include <thread>

namespace gk::ui {
namespace {

constexpr Duration kLockPoll{20};

}  // namespace

CSingleInstance::CSingleInstance(const CHome& home, const ProgramNames& names, Duration waitForPlace)
    : m_lock(CInstanceLock::TryAcquire(home, names.lock)) {
    if (!m_lock) {
        PostLocalMessage(home, names.mailbox, {.id = UM_SHOW_INSTANCE});
        const auto deadline = std::chrono::steady_clock::now() + waitForPlace;
        while (!m_lock && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kLockPoll);
            m_lock = CInstanceLock::TryAcquire(home, names.lock);
        }
        if (!m_lock) return;
    }
    m_mailbox.emplace(home, names.mailbox, [this](const LocalMessage& message) {
        if (message.id != UM_SHOW_INSTANCE) return;
        QMetaObject::invokeMethod(this, &CSingleInstance::ShowRequested, Qt::QueuedConnection);
    });
}

void CSingleInstance::GiveWay() {
    // The mailbox goes first, so that the newcomer, once it holds the lock, can open its own under the same name.
    m_mailbox.reset();
    m_lock.reset();
}

}  // namespace gk::ui
