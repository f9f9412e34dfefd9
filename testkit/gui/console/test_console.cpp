#include "testkit/gui/console/test_console.h"

#include <stdexcept>

namespace gk::testkit {
namespace {

const CHome& HomeOf(const CSite& site, const ConsoleSetup& setup) {
    return setup.home ? *setup.home : site.Home();
}

CSettings Install(const CSite& site, const ConsoleSetup& setup) {
    const CHome& home = HomeOf(site, setup);
    ClientSettings(site.ConsolePort()).MergeInto(home);
    setup.settings.MergeInto(home);
    return CSettings::Load(home).Set(GK_OEM_VALUE, setup.edition);
}

}  // namespace

CTestConsole::CTestConsole(const CSite& site, ConsoleSetup setup)
    : m_app({.home = HomeOf(site, setup),
             .settings = Install(site, setup),
             .messages = m_messages,
             .clock = setup.clock ? *setup.clock : SystemClock()},
            std::move(setup.screens)) {}

void CTestConsole::LogIn(std::string_view userId, std::string_view password) {
    const auto login = WhenShown<ui::CLoginDlg>([&](ui::CLoginDlg& dialog) {
        // Most tests have no reader, which the console has complained of by now.
        m_messages.Take();
        testkit::LogIn(dialog, userId, password);
    });
    if (!m_app.InitInstance()) throw std::runtime_error("The console did not start");
    ShowWindow(Frame());
}

ui::CReportListCtrl& CTestConsole::Open(const QString& view) const {
    Trigger(Frame(), view);
    return Context().views.Current()->List();
}

}  // namespace gk::testkit
