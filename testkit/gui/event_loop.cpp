#include "testkit/gui/event_loop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

namespace gk::testkit {
namespace {

/// Set on a dialog while a script plays in it, so that the next script waits for the next dialog.
constexpr const char* kTakenProperty = "takenByScript";

}  // namespace

bool RunUntil(const std::function<bool()>& holds, Duration patience) {
    return Eventually(
        [&] {
            RunPending();
            return holds();
        },
        patience);
}

void RunPending() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CDialogScript::CDialogScript(Matcher matches, Script script)
    : m_matches(std::move(matches)), m_script(std::move(script)) {
    m_timer.callOnTimeout([this] { Poll(); });
    m_timer.start(Duration(1));
}

CDialogScript::~CDialogScript() {
    EXPECT_TRUE(m_done) << "An expected dialog never came";
}

void CDialogScript::Poll() {
    const QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || dialog->property(kTakenProperty).toBool() || !m_matches(*dialog)) return;
    m_timer.stop();
    dialog->setProperty(kTakenProperty, true);
    dialog->activateWindow();
    RunPending();
    try {
        if (dialog) m_script(*dialog);
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what();  // It must not pass through Qt.
    }
    if (dialog && dialog->isVisible()) dialog->reject();
    if (dialog) dialog->setProperty(kTakenProperty, false);
    m_done = true;
}

}  // namespace gk::testkit
