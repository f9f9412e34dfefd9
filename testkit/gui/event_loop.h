#pragma once

#include <functional>
#include <utility>

#include <QDialog>
#include <QTimer>

#include "testkit/base/wait.h"

namespace gk::testkit {

/// `Eventually`, with the event loop running.
[[nodiscard]] bool RunUntil(const std::function<bool()>& holds, Duration patience = kPatience);

/// Handles what is waiting in the event loop.
void RunPending();

/// Plays the operator in a modal dialog that the test is about to open. Make one, then do what opens the dialog:
///
///     const auto settings = WhenShown<CServerSettingsDlg>([](auto& dialog) { Click(dialog, "OK"); });
///     Click(login, "Settings...");
///
/// The test fails when the dialog has not come by the end of this object. A dialog that the script leaves open is
/// cancelled, so a failed assertion cannot hang the test. Scripts can be nested, or lined up one after the other.
class CDialogScript {
public:
    using Matcher = std::function<bool(QDialog&)>;
    using Script = std::function<void(QDialog&)>;

    CDialogScript(Matcher matches, Script script);
    CDialogScript(const CDialogScript&) = delete;
    CDialogScript& operator=(const CDialogScript&) = delete;
    ~CDialogScript();

    /// Whether the script has run to its end.
    bool IsDone() const { return m_done; }

private:
    void Poll();

    Matcher m_matches;
    Script m_script;
    QTimer m_timer;
    bool m_done = false;
};

template <class Dialog>
[[nodiscard]] CDialogScript WhenShown(std::function<void(Dialog&)> script) {
    return {[](QDialog& dialog) { return dynamic_cast<Dialog*>(&dialog) != nullptr; },
            [script = std::move(script)](QDialog& dialog) { script(static_cast<Dialog&>(dialog)); }};
}

}  // namespace gk::testkit
