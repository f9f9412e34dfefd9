#pragma once

#include "console/all_screens.h"
#include "console/shell/portiva_app.h"
#include "testkit/gui/client/logging_in.h"
#include "testkit/gui/event_loop.h"
#include "testkit/gui/operator.h"
#include "testkit/gui/scripted_message_boxes.h"
#include "testkit/site/site.h"

namespace gk::testkit {

struct ConsoleSetup {
    int edition = 0;
    CSettings settings;  ///< Written into the console's home, as are those that lead to its server.
    const CHome* home =
        nullptr;  ///< The console's own, as on another account; the site's when null. It outlives the console.
    const CClock* clock = nullptr;  ///< The machine's when null. It outlives the console.
    console::Screens screens = console::AllScreens();
};

/// The whole console in this process, on a site, with message boxes that the test reads and answers.
///
///     CSite site;
///     site.AddManager();
///     CTestConsole console(site);
///     console.LogIn();
///     auto& users = console.Open("User Management");
///     Trigger(console.Frame(), "Enroll User...");
///
/// For fingerprints, make a `CVirtualReader` before the site.
class CTestConsole {
public:
    explicit CTestConsole(const CSite& site, ConsoleSetup setup = {});

    /// Starts the console and passes its login dialog. Throws when the main window does not come.
    void LogIn(std::string_view userId = CSite::kManagerId, std::string_view password = CSite::kManagerPassword);

    /// Switches to a view through the View menu, and gives its list.
    ui::CReportListCtrl& Open(const QString& view) const;

    console::CPortivaApp& App() { return m_app; }
    console::CMainFrame& Frame() const { return *m_app.Frame(); }
    const console::Context& Context() const { return m_app.GetContext(); }
    CScriptedMessageBoxes& Messages() { return m_messages; }

private:
    CScriptedMessageBoxes m_messages;
    console::CPortivaApp m_app;
};

}  // namespace gk::testkit
