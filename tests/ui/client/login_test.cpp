#include <gmock/gmock.h>

#include <QLabel>

#include "protocol/console_requests.h"
#include "protocol/option_records.h"
#include "testkit/gui/client/logging_in.h"
#include "testkit/gui/event_loop.h"
#include "testkit/gui/operator.h"
#include "testkit/gui/scripted_message_boxes.h"
#include "testkit/peer/scripted_peer.h"
#include "testkit/site/site.h"
#include "ui/client/server_settings_dlg.h"
#include "ui/edits.h"

namespace gk::ui {
namespace {

using namespace testkit;
using testing::ElementsAre;

/// The console's login dialog on show.
struct Desk {
    Desk(const CHome& home, const CSettings& settings, Product product = Product::Console)
        : session(product, home, settings, messages) {
        dialog.show();
    }

    LoginProfile Profile() {
        return LoginProfile::ForConsole(
            [this](const QString& text, ResultCode code) { messages.Warn(text + ' ' + QString::number(code, 16)); });
    }

    CScriptedMessageBoxes messages;
    CClientSession session;
    CFingerprintModule fingerprints{messages};
    CLoginDlg dialog{session, fingerprints, Profile()};
};

TEST(Login, EnciphersFirstAndNamesEachRefusal) {
    CSite site({.options = [](GKDB_SERVEROPTION& options) {
        options.useridlen = 6;
        options.enctype = 1;
    }});
    site.AddManager("000001", "1234");
    site.AddUser({.id = "000002", .password = "1234"});
    Desk desk(site.Home(), ClientSettings(site.ConsolePort()));
    ASSERT_TRUE(AwaitConnection(desk.dialog));
    EXPECT_EQ(desk.session.Portiva().get_EncryptType(), 1);
    SaveScreenshot(desk.dialog, "login");

    const struct {
        const char* userId;
        const char* password;
        const char* message;
    } refusals[] = {
        {"00001", "1234", "Please enter user id. (6 digits)"},
        {"000009", "1234", "Cannot find the user entered."},
        {"000002", "1234", "Failed to authenticate the manager."},
        {"000001", "4321", "Failed to authenticate the manager."},
        {"000001", "", "Failed to capture fingerprint image from the device. "},
    };
    for (const auto& each : refusals) {
        LogIn(desk.dialog, each.userId, each.password);
        EXPECT_THAT(desk.messages.Take(), ElementsAre(each.message));
    }
    EXPECT_EQ(CSettings::Load(site.Home()).Find(GK_USERID), std::nullopt);

    LogIn(desk.dialog, "00x0001", "1234");
    EXPECT_EQ(desk.dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(desk.session.IsLoggedIn());
    EXPECT_EQ(Find<CPasswordEdit>(desk.dialog).text(), "");
    EXPECT_EQ(CSettings::Load(site.Home()).Get(GK_USERID), "000001");
}

TEST(Login, OffersTheSavedIdOnlyWhenSavingIsOn) {
    CSite site;
    site.AddManager();
    const struct {
        Product product;
        const char* saved;
        const char* offered;
    } cases[] = {
        {Product::Console, "1", "1000"},
        {Product::Console, "0001", "0001"},
        {Product::Console, "000001", ""},
        {Product::Monitor, "1", ""},
    };
    for (const auto& each : cases) {
        Desk desk(site.Home(), ClientSettings(site.ConsolePort()).Set(GK_USERID, each.saved), each.product);
        ASSERT_TRUE(AwaitConnection(desk.dialog));
        EXPECT_EQ(FieldText(desk.dialog, "User ID"), each.offered);
        EXPECT_EQ(desk.dialog.focusWidget(), &Field(desk.dialog, *each.offered ? "Password" : "User ID"));
    }
}

TEST(Login, SettingsLeadToTheServer) {
    CSite site;
    site.AddManager();
    const CReservedPort nobody;
    Desk desk(site.Home(), ClientSettings(nobody.Number()));
    EXPECT_FALSE(AwaitConnection(desk.dialog));
    const QString status = Find<QLabel>(desk.dialog, "status").text();
    EXPECT_TRUE(status.startsWith("Failed to connect to the server."));
    EXPECT_TRUE(status.endsWith(QString("Tried address 127.0.0.1, port %1.").arg(nobody.Number())))
        << status.toStdString();

    const auto settings = WhenShown<CServerSettingsDlg>([&](CServerSettingsDlg& dialog) {
        SaveScreenshot(dialog, "server_settings");
        Fill(dialog, "Port", "");
        Fill(dialog, "Timeout(Sec)", "");
        Click(dialog, "OK");
        EXPECT_THAT(desk.messages.Take(), ElementsAre("Please enter an integer."));
        Fill(dialog, "Timeout(Sec)", "45");
        Click(dialog, "OK");
        EXPECT_TRUE(Field(dialog, "Port").hasFocus());
        Fill(dialog, "Port", QString::number(site.ConsolePort()));
        Click(dialog, "OK");
    });
    Click(desk.dialog, "Settings...");
    LogIn(desk.dialog, CSite::kManagerId, CSite::kManagerPassword);
    const CSettings stored = CSettings::Load(site.Home());
    EXPECT_EQ(stored.Get(GK_SERVERPORT), std::to_string(site.ConsolePort()));
    EXPECT_EQ(stored.Get(GK_TIMEOUT), 45);
}

TEST(Login, FollowsThePortOfTheServerInItsHomeUntilTheOperatorSetsAnother) {
    CSite site;
    site.AddManager();
    const auto logIn = [&site] {
        Desk desk(site.Home(), CSettings::Load(site.Home()));
        EXPECT_TRUE(AwaitConnection(desk.dialog));
        LogIn(desk.dialog, CSite::kManagerId, CSite::kManagerPassword);
        EXPECT_EQ(desk.dialog.result(), QDialog::Accepted);
    };
    logIn();
    EXPECT_EQ(CSettings::Load(site.Home()).Find(GK_SERVERPORT), std::nullopt);

    const CReservedPort moved;
    site.Stop();
    CSettings().Set(GK_PORT_PV, moved.Number()).MergeInto(site.Home());
    site.Start();
    logIn();

    CSettings().Set(GK_SERVERPORT, "1").MergeInto(site.Home());
    Desk desk(site.Home(), CSettings::Load(site.Home()));
    EXPECT_FALSE(AwaitConnection(desk.dialog));
}

TEST(Login, BrokenLinkConnectsAgainOrGivesUp) {
    CSite site;
    site.AddManager();
    Desk desk(site.Home(), ClientSettings(site.ConsolePort()));
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        ASSERT_TRUE(AwaitConnection(desk.dialog));
        site.Stop();
        site.Start();
        desk.messages.WillAnswer(answer);
        LogIn(desk.dialog, CSite::kManagerId, CSite::kManagerPassword);
        EXPECT_THAT(desk.messages.Take(), ElementsAre(desk.Profile().reconnectQuestion));
    }
    EXPECT_FALSE(desk.dialog.isVisible());
    EXPECT_EQ(desk.dialog.result(), QDialog::Rejected);
}

CPeerScript Answering(ConsoleRequestId request, ResultCode result) {
    return CPeerScript().Reply(msg::CNetMessage(FindConsoleRequest(request)->ReplyId()).AddNumber(result));
}

TEST(Login, NamesTheRarerRefusals) {
    const CTempHome home;
    CScriptedPeer server;
    server.Always(PVREQ_CONNECT_TO_SERVER, Answering(PVREQ_CONNECT_TO_SERVER, kOk));
    server.Always(PVREQ_GET_SYSTEM_OPTION, Answering(PVREQ_GET_SYSTEM_OPTION, GKSERVER_ERROR_AUTHFAIL));
    Desk desk(home, ClientSettings(server.Port()));
    LogIn(desk.dialog, "0001", "1234");
    EXPECT_THAT(desk.messages.Take(), ElementsAre("Error unknown 30010203"));
    EXPECT_TRUE(server.Received(PVREQ_CHECK_ADMIN).empty()) << "the password left before the encryption was known";

    msg::CNetMessage options(FindConsoleRequest(PVREQ_GET_SYSTEM_OPTION)->ReplyId());
    options.AddNumber(kOk).AddRecord(GKDB_SERVEROPTION{.useridlen = 4});
    server.Expect(PVREQ_GET_SYSTEM_OPTION, CPeerScript().Reply(options));
    for (const ResultCode code : {GKSERVER_ERROR_USERNOTADMIN, GKSERVER_ERROR_NOFPDATA, GKSERVER_ERROR_BSPERROR}) {
        server.Expect(PVREQ_CHECK_ADMIN, Answering(PVREQ_CHECK_ADMIN, code));
        LogIn(desk.dialog, "0001", "1234");
    }
    EXPECT_THAT(desk.messages.Take(),
                ElementsAre("Only managers can start the Portiva.", "No fingerprint data enrolled for this user.",
                            "Error unknown 30010206"));

    server.Expect(PVREQ_CONNECT_TO_SERVER, Answering(PVREQ_CONNECT_TO_SERVER, GKSERVER_ERROR_INVALIDPVVERSION));
    Desk refused(home, ClientSettings(server.Port()));
    EXPECT_THAT(refused.messages.Await(), ElementsAre("Version is not matched .  30010012"));
    EXPECT_FALSE(refused.dialog.isVisible());
}

}  // namespace
}  // namespace gk::ui
