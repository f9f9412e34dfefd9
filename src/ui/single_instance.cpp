#include "ui/single_instance.h"

namespace gk::ui {

CSingleInstance::CSingleInstance(const CHome& home, const ProgramNames& names)
    : m_lock(CInstanceLock::TryAcquire(home, names.lock)) {
    if (!m_lock) {
        PostLocalMessage(home, names.mailbox, {.id = UM_SHOW_INSTANCE});
        return;
    }
    m_mailbox.emplace(home, names.mailbox, [this](const LocalMessage& message) {
        if (message.id != UM_SHOW_INSTANCE) return;
        QMetaObject::invokeMethod(this, &CSingleInstance::ShowRequested, Qt::QueuedConnection);
    });
}

}  // namespace gk::ui
