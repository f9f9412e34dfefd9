// The user view, its wizard and its properties, against the real server, virtual terminals and the virtual reader.

#include <QTimer>
#include <QTreeWidget>

#include "console/shared/membership_picker.h"
#include "console/shell/dates.h"
#include "console/shell/frame/views.h"
#include "console/shell/session/server_session.h"
#include "console/terminals/node_wizard.h"
#include "console/users/user_info_sheet.h"
#include "console/users/user_info_view.h"
#include "console/users/user_wizard.h"
#include "testkit/client/site_client.h"
#include "testkit/gui/client/desk_reader.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;

class Users : public CScreenTest {
protected:
    explicit Users(const SiteSetup& setup = {}) : CScreenTest(setup) {}

    void InWizard(const std::function<void(CUserWizard&)>& script) { In<CUserWizard>("Enroll User...", script); }

    void InProperties(const QString& id, const std::function<void(CUserInfoSheet&)>& script) {
        ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId(id));
        In<CUserInfoSheet>("Properties...", script);
    }

    static void FillPassword(const QWidget& form, const QString& password, const QString& star = {}) {
        Fill(form, star + "Password", password);
        Fill(form, star + "Confirm password", password);
    }

    /// Turns the wizard's fingerprint user into one with only a password.
    static void DescribeWithPassword(const QWidget& wizard, const QString& name) {
        Fill(wizard, "*User name", name);
        Click(wizard, "FP");
        Click(wizard, "PW");
        FillPassword(wizard, "4711");
    }

    UserRecord Stored(const std::string& id) {
        const auto user = m_console->Context().session.Portiva().get_UserInfo();
        EXPECT_EQ(user->GetUserInfo(id), kOk);
        return UserRecord::From(*user);
    }
};

/// The reader must be there before the site.
struct WithReader {
    CVirtualReader m_reader;
};

class MainRoad : protected WithReader, public Users {
protected:
    static constexpr FingerNumber kAnnsFinger = 7;
    static constexpr FingerNumber kBobsFinger = 8;

    MainRoad() : Users(SiteSetup{.options = [](GKDB_SERVEROPTION& options) { options.fingercnt = 1; }}) {}

    void EnrollFinger(const QWidget& form, FingerNumber finger) {
        const auto capture = WillPresent(m_reader, {finger, finger});
        Click(form, "Enroll Fingerprint");
    }
};

TEST_F(MainRoad, FromAnUnknownTerminalToTheEventInTheLog) {
    {
        CSiteClient manager(m_site);
        ASSERT_EQ(manager->GetSystemOption(), kOk);
        manager->put_FPCheckInterval(100);
        ASSERT_EQ(manager->SetSystemOption(), kOk);
    }
    auto& terminals = Open("Terminal Management");
    CVirtualTerminal door({.node = 3, .fingerCount = 1, .clock = &SystemClock()});
    door.LogIn(m_site.TerminalPort());
    ASSERT_TRUE(RunUntil([&] { return ColumnTexts(terminals, 2) == QStringList{"Not Registered"}; }));
    {
        const auto registration = WhenShown<CNodeWizard>([](CNodeWizard& wizard) {
            EXPECT_EQ(FieldText(wizard, "*Terminal ID"), "3");
            Fill(wizard, "*Terminal name", "Lobby");
            Click(wizard, "Create");
        });
        DoubleClickCell(terminals, 0);
    }
    ASSERT_TRUE(RunUntil([&] { return RowTexts(terminals, 0).first(3) == QStringList{"3", "Lobby", "Normal"}; }));
    SaveScreenshot(*terminals.window(), "terminal_list");

    const auto& users = m_console->Open("User Management");
    InWizard([&](CUserWizard& wizard) {
        Fill(wizard, "*User ID", "0002");
        Fill(wizard, "*User name", "Ann");
        ExpectRefusal(wizard, "Next >", "Please enroll fingerprints.");
        EnrollFinger(wizard, kAnnsFinger);
        SaveScreenshot(wizard, "user_wizard_1");
        Click(wizard, "Next >");
        SaveScreenshot(wizard, "user_wizard_2");
        Click(wizard, "Next >");
        Add(wizard, 3);
        MarkAsMaster(wizard, 3);
        SaveScreenshot(wizard, "user_wizard_3");
        const auto stored = WillEndWith("1 / 1");
        Click(wizard, "Create");

        EXPECT_EQ(FieldText(wizard, "*User ID"), "0003");
        Fill(wizard, "*User name", "Bob");
        ExpectRefusal(wizard, "Next >", "Please enroll fingerprints.");
        EnrollFinger(wizard, kBobsFinger);
        Click(wizard, "Next >");
        Add(wizard, 3);
        const auto added = WillEndWith("1 / 1");
        Click(wizard, "Create");
    });
    EXPECT_THAT(ColumnTexts(users, 1), ElementsAre("Manager", "Ann", "Bob"));
    SaveScreenshot(*users.window(), "user_list");
    EXPECT_EQ(door.User("0002").value().property.level, TerminalUserLevel::Master);
    EXPECT_FALSE(door.User("0003"));

    InProperties("0003", [&](CUserInfoSheet& sheet) {
        EnrollFinger(sheet, kAnnsFinger);
        EXPECT_THAT(
            Messages().Take(),
            ElementsAre("Failed to enroll because database has similer fingerprint, use the other fingerprint."));
        Fill(sheet, "Department", "Sales");
        Click(sheet, "OK");
    });
    constexpr int kLaterImpression = kFreshImpression + 5;
    EXPECT_NE(door.PresentFinger("0003", FingerTemplate(kAnnsFinger, kLaterImpression)).result, kOk);
    ASSERT_EQ(door.PresentFinger(FingerTemplate(kBobsFinger, kLaterImpression)), (AuthAnswer{kOk, "0003"}));
    ASSERT_EQ(door.UploadAccess("0003", AuthRequestKind::Identify), kOk);

    const auto& log = m_console->Open("Authentication Log");
    EXPECT_THAT(RowTexts(log, 0).sliced(1),
                ElementsAre("0003", "Bob", "Sales", "3", "Lobby", "Fingerprint(All)", "Success", ""));
    SaveScreenshot(*log.window(), "access_log");
}

TEST_F(MainRoad, AUserWithAPasswordIsGivenAFinger) {
    m_site.AddUser({.id = "0002", .password = "4711", .links = {{3, kLinked}}});
    CVirtualTerminal& door = m_site.AddTerminal({.node = 3, .fingerCount = 1});
    Open("User Management");

    InProperties("0002", [&](CUserInfoSheet& sheet) {
        Click(sheet, "FP");
        Click(sheet, "PW");
        ExpectRefusal(sheet, "OK", "Please enroll fingerprints.");
        EnrollFinger(sheet, kAnnsFinger);
        Click(sheet, "OK");
    });
    EXPECT_EQ(door.PresentFinger(FingerTemplate(kAnnsFinger, kFreshImpression + 5)).value, "0002");
}

TEST_F(Users, DeletingLeavesTheOneForWhomTheAnswerIsNo) {
    m_site.AddUser({.id = "0002", .name = "Ann"});
    m_site.AddUser({.id = "0003", .name = "Bob", .links = {{3, kLinked}}});
    m_site.AddUser({.id = "0004", .name = "Cy"});
    auto& list = Open("User Management", {.edition = 2});
    list.SelectRange(1, 3);

    Messages().WillAnswer(ui::Answer::Yes);
    const auto no = WillConfirm("will be lost. (User ID: ****)", "No");
    const auto end = WillEndWith("2 / 3");
    Press(list, Qt::Key_Delete);

    EXPECT_THAT(Messages().Take(), ElementsAre("Do you want to delete the selected item?"));
    EXPECT_THAT(list.SelectedIds(), ElementsAre("0003"));
    RunPending();
    EXPECT_EQ(FieldText(Frame(), "No. of all users"), "2");
    Trigger(Frame(), "Refresh");
    EXPECT_THAT(ColumnTexts(list, 1), ElementsAre("Manager", "Bob"));
}

TEST_F(Users, TheDoorsAreReleasedWhenADeletionIsAbandoned) {
    m_site.AddUser({.id = "0002", .fingers = {7}, .links = {{3, kLinked}}});
    CVirtualTerminal& door = m_site.AddTerminal({.node = 3});
    auto& list = Open("User Management", {.edition = 16});
    list.selectAll();

    Messages().WillAnswer(ui::Answer::Yes);
    Messages().WillAnswer(ui::Answer::Yes);
    const auto cancel = WhenShown<ui::CConfirmDlg>([&](ui::CConfirmDlg& question) {
        EXPECT_NE(door.PresentFinger(FingerTemplate(7)).result, kOk);
        Click(question, "Cancel");
    });
    Press(list, Qt::Key_Delete);

    EXPECT_EQ(Messages().Take().size(), 2);
    EXPECT_EQ(door.PresentFinger(FingerTemplate(7)).value, "0002");
}

TEST_F(Users, AFullTerminalIsAskedAboutAndTheOthersGetTheUser) {
    constexpr int kCapacity = 400;
    const TerminalSetup small{.node = 2, .hardwareType = 2};
    m_site.RegisterTerminal(small);
    std::vector<UserSeed> crowd;
    crowd.reserve(kCapacity);
    for (int number = 0; number < kCapacity; ++number) {
        crowd.push_back({.id = std::to_string(1000 + number), .links = {{2, kSaved}}});
    }
    m_site.AddUsers(crowd);
    const CVirtualTerminal& first = m_site.AddTerminal({.node = 1});
    const CVirtualTerminal& full = m_site.AddTerminal(small);
    const CVirtualTerminal& last = m_site.AddTerminal({.node = 3});
    Open("User Management");

    InWizard([&](CUserWizard& wizard) {
        Fill(wizard, "*User ID", "0002");
        DescribeWithPassword(wizard, "Ann");
        Click(wizard, "Next >");
        Click(wizard, "Next >");
        Candidates(wizard).selectAll();
        Click(wizard, "Add");
        const auto goOn = WillConfirm("exceeds the maximum user count for the terminal.", "Yes");
        const auto end = WillEndWith("2 / 3", "1 / 0");
        Click(wizard, "Create");
    });

    EXPECT_TRUE(first.User("0002") && last.User("0002"));
    EXPECT_FALSE(full.User("0002"));
}

TEST_F(Users, TheWizardAsksForTheTerminalsAgainAfterAFailure) {
    m_site.AddTerminal({.node = 3});
    Open("User Management");

    InWizard([&](CUserWizard& wizard) {
        Fill(wizard, "*User ID", "0002");
        DescribeWithPassword(wizard, "Ann");
        m_site.ExecuteSql("ALTER TABLE HVGK_TERMINAL RENAME TO away");
        Click(wizard, "Next >");
        m_site.ExecuteSql("ALTER TABLE away RENAME TO HVGK_TERMINAL");
        EXPECT_EQ(Messages().Take().size(), 1);
        EXPECT_EQ(Candidates(wizard).model()->rowCount(), 0);
        Click(wizard, "< Back");
        Click(wizard, "Next >");
        EXPECT_EQ(Candidates(wizard).model()->rowCount(), 1);
    });
}

TEST_F(Users, TheWizardChecksItsInputInOrder) {
    m_site.AddGroup(4, "Night");
    Open("User Management");

    InWizard([&](CUserWizard& wizard) {
        const auto refused = [&](const QString& complaint) { ExpectRefusal(wizard, "Create", complaint); };
        Fill(wizard, "*User ID", "12");
        refused("Please enter user id. (4 digits)");
        Fill(wizard, "*User ID", "0001");
        refused("Please enter user name.");
        Fill(wizard, "*User name", "Ann");
        Click(wizard, "FP");
        refused("Please select authentication type(s).");
        Click(wizard, "RF");
        Choose(wizard, "Privilege", "Manager");
        Fill(wizard, "*Password", "12");
        refused("Passwords not matched.");
        FillPassword(wizard, "123", "*");
        refused("Managers must enroll passwords.(more than a number of four ciphers)");
        FillPassword(wizard, "1234", "*");
        refused("Please enroll RF card no.");
        Type(Find<QLineEdit>(wizard, "site"), "300");
        Type(Find<QLineEdit>(wizard, "number"), "5");
        refused("The user already exists. Please enter another user id.");

        Fill(wizard, "*User ID", "0002");
        Choose(wizard, "Group", "4 - Night");
        Click(wizard, "Expires");
        Find<QDateEdit>(wizard, "expiry").setDate({2900, 3, 5});
        Click(wizard, "Create");
        EXPECT_EQ(FieldText(wizard, "Privilege"), "User");
        EXPECT_EQ(FieldText(wizard, "Password"), "");
    });

    const UserRecord ann = Stored("0002");
    EXPECT_EQ(ann.privilege, kAdminPrivilege);
    EXPECT_EQ(ann.groupId, 4);
    EXPECT_EQ(ann.authType, AuthType::Card);
    EXPECT_EQ(ann.card, EncodeCard({300, 5}, m_console->Context().session.CardTypeInUse()));
    EXPECT_EQ(ann.expireDate, EndOfDay(At(2900, 3, 5)));
}

TEST_F(Users, ChangingToFingersOnlyAsksBeforeItDropsTheTerminals) {
    m_site.AddTerminal({.node = 5, .hardwareType = 5});
    Open("User Management");

    InWizard([&](CUserWizard& wizard) {
        DescribeWithPassword(wizard, "Ann");
        Click(wizard, "Next >");
        Add(wizard, 5);
        Click(wizard, "< Back");
        Click(wizard, "FP");

        Messages().WillAnswer(ui::Answer::No);
        Click(wizard, "PW");
        EXPECT_TRUE(Button(wizard, "PW").isChecked() && !Button(wizard, "FP").isChecked());
        EXPECT_THAT(ColumnTexts(Chosen(wizard), 0), ElementsAre("5"));

        Click(wizard, "FP");
        Messages().WillAnswer(ui::Answer::Yes);
        Click(wizard, "PW");
        EXPECT_THAT(ColumnTexts(Chosen(wizard), 0), IsEmpty());
        EXPECT_EQ(Messages().Take().size(), 2);
    });
}

TEST_F(Users, SavingChangesOnlyWhatWasEditedEvenWhenTheListsAreUnreadable) {
    m_site.AddGroup(4, "Night");
    // Two privileges of one name: he has the second.
    CSiteClient manager(m_site);
    manager.AddPrivilege({.name = "Desk"});
    const std::int32_t privilege = manager.AddPrivilege({.name = "Desk"});
    m_site.AddUser({.id = "0002",
                    .name = "Ann",
                    .password = "4711",
                    .card = -5,
                    .fingers = {7},
                    .privilege = privilege,
                    .group = 4,
                    .timezone = 12,
                    .validUntil = NeverExpires()});
    const auto& list = Open("User Management");
    UserRecord expected = Stored("0002");

    m_site.ExecuteSql("ALTER TABLE HVGK_GROUP RENAME TO away");
    InProperties("0002", [&](CUserInfoSheet& sheet) {
        m_site.ExecuteSql("ALTER TABLE away RENAME TO HVGK_GROUP");
        EXPECT_EQ(FieldText(sheet, "Group"), "4");
        EXPECT_FALSE(Button(sheet, "Apply").isEnabled());
        Fill(sheet, "*User name", "Anne");
        SaveScreenshot(sheet, "user_sheet");
        Click(sheet, "Apply");
    });

    expected.name = "Anne";
    EXPECT_TRUE(Stored("0002") == expected);
    EXPECT_THAT(RowTexts(list, 1), ElementsAre("0002", "Anne", "Desk", "4", ""));
    const auto user = manager->get_UserInfo();
    ASSERT_EQ(user->GetUserFPData("0002"), kOk);
    EXPECT_EQ(user->get_FIR(), EnrolledText({7}));
}

TEST_F(Users, AUserOfACardTerminalKeepsAnotherFactor) {
    m_site.AddTerminal({.node = 5, .hardwareType = 5});
    m_site.AddUser({.id = "0002", .card = 77, .fingers = {7}, .links = {{5, kLinked}}});
    Open("User Management");

    InProperties("0002", [&](CUserInfoSheet& sheet) {
        Click(sheet, "RF");
        Click(sheet, "OK");
        EXPECT_TRUE(Messages().Take().value(0).startsWith("Because this uesr is included in RF terminals."));
        EXPECT_TRUE(sheet.isVisible() && Button(sheet, "RF").isChecked());

        // Nor does he lose it when the server cannot say what he has.
        Click(sheet, "RF");
        m_site.ExecuteSql("ALTER TABLE HVGK_USERINFO RENAME TO away");
        Click(sheet, "OK");
        m_site.ExecuteSql("ALTER TABLE away RENAME TO HVGK_USERINFO");
        EXPECT_EQ(Messages().Take().size(), 1);
        EXPECT_TRUE(sheet.isVisible());
    });
    EXPECT_EQ(Stored("0002").authType, static_cast<AuthType>(5));
}

TEST_F(Users, RestrictedVisitorsHaveOnlyAPasswordAndStayVisitors) {
    m_site.AddTerminal({.node = 3});
    Open("User Management", {.edition = 20});

    InWizard([&](CUserWizard& wizard) {
        Fill(wizard, "*User ID", "0002");
        Fill(wizard, "*User name", "Guest");
        Choose(wizard, "Privilege", "Visitor");
        EXPECT_FALSE(Button(wizard, "FP").isEnabled() || Button(wizard, "FP").isChecked());
        FillPassword(wizard, "4711");
        Click(wizard, "Next >");
        Click(wizard, "Next >");
        Add(wizard, 3);
        MarkAsMaster(wizard, 3);
        ExpectRefusal(wizard, "Create", "Visitor can't be master.");
        Chosen(wizard).setFocus();
        Click(wizard, "Delete");
        Click(wizard, "Create");
    });
    InProperties("0002", [&](CUserInfoSheet& sheet) {
        Choose(sheet, "Privilege", "User");
        EXPECT_THAT(Messages().Take(), ElementsAre("You can't change about privilege"));
        EXPECT_EQ(FieldText(sheet, "Privilege"), "Visitor");
    });
}

TEST_F(Users, AnOperatorSeesHisScopeAndNeedsTheRightToEdit) {
    CSiteClient manager(m_site);
    const std::int32_t privilege = manager.AddPrivilege({.user = static_cast<std::uint32_t>(Right::View)});
    manager.AddUser({.id = "0002", .password = std::string(CSite::kManagerPassword), .privilege = privilege});
    manager.AddUser({.id = "0003", .password = "4711"});
    manager.AddUser({.id = "0004", .password = "4711"});
    ASSERT_EQ(manager->get_PrivInfo()->AddUserToPrivUser(privilege, "0003"), kOk);

    EXPECT_THAT(ColumnTexts(Open("User Management", {}, "0002"), 0), ElementsAre("0003"));
    InProperties("0003", [&](CUserInfoSheet& sheet) {
        EXPECT_EQ(Field<QComboBox>(sheet, "Privilege").findText("Manager"), -1);
        Fill(sheet, "*User name", "Other");
        ExpectRefusal(sheet, "OK", "User edit privilege is not exist . \n\nPlease ask your program manager.");
    });
}

TEST_F(Users, AnOperatorChangesAnotherWithoutSeeingOrLosingHisPassword) {
    CSiteClient manager(m_site);
    const std::int32_t privilege = manager.AddPrivilege(
        {.user = static_cast<std::uint32_t>(Right::View) | static_cast<std::uint32_t>(Right::Edit)});
    manager.AddUser({.id = "0002", .password = std::string(CSite::kManagerPassword), .privilege = privilege});
    manager.AddUser({.id = "0003", .name = "Cid", .password = "4711", .privilege = privilege});
    ASSERT_EQ(manager->get_PrivInfo()->AddUserToPrivUser(privilege, "0003"), kOk);
    Open("User Management", {}, "0002");

    InProperties("0003", [&](CUserInfoSheet& sheet) {
        EXPECT_EQ(FieldText(sheet, "Password"), "");
        Fill(sheet, "*User name", "Cyd");
        Click(sheet, "OK");
        EXPECT_FALSE(sheet.isVisible());
    });
    const auto user = manager->get_UserInfo();
    ASSERT_EQ(user->GetUserInfo("0003"), kOk);
    EXPECT_EQ(user->get_UserName(), "Cyd");
    EXPECT_EQ(user->get_Password(), "4711");
}

// The server takes an operator's validity and factors, and storing him at a terminal, from none but a manager and
// would refuse them with a code; his own factors and terminals are his own business.
TEST_F(Users, AnOperatorIsNotOfferedWhatOnlyAManagerChangesOfOperators) {
    m_site.AddTerminal({.node = 3});
    CSiteClient manager(m_site);
    constexpr auto kRights = static_cast<std::uint32_t>(Right::View) | static_cast<std::uint32_t>(Right::Edit);
    const std::int32_t privilege =
        manager.AddPrivilege({.user = kRights, .terminal = kRights | static_cast<std::uint32_t>(Right::AssignUsers)});
    manager.AddUser({.id = "0002", .password = std::string(CSite::kManagerPassword), .privilege = privilege});
    manager.AddUser({.id = "0003", .password = "4711"});
    for (const char* id : {"0001", "0002", "0003"}) {
        ASSERT_EQ(manager->get_PrivInfo()->AddUserToPrivUser(privilege, id), kOk);
    }
    ASSERT_EQ(manager->get_PrivInfo()->AddNodeToPrivNode(privilege, 3), kOk);
    Open("User Management", {}, "0002");

    struct Case {
        QString id;
        bool validity;
        bool factors;
    };
    for (const auto& [id, validity, factors] :
         {Case{"0001", false, false}, Case{"0002", false, true}, Case{"0003", true, true}}) {
        SCOPED_TRACE(id.toStdString());
        InProperties(id, [&](CUserInfoSheet& sheet) {
            EXPECT_EQ(Button(sheet, "Expire").isEnabled(), validity);
            EXPECT_EQ(Button(sheet, "PW").isEnabled(), factors);
            EXPECT_EQ(Button(sheet, "FP").isEnabled(), factors);
            auto& tree = Find<QTreeWidget>(sheet);
            for (const char* page : {"Registered user in terminals", "Stored user in  teminals"}) {
                tree.setCurrentItem(tree.findItems(page, Qt::MatchFixedString | Qt::MatchRecursive)[0]);
                const auto picker = WhenShown<CMembershipPickerBase>([&](CMembershipPickerBase& dialog) {
                    EXPECT_EQ(Candidates(dialog).model()->rowCount(), factors ? 1 : 0) << page;
                    Click(dialog, "Cancel");
                });
                Click(*sheet.CurrentPage(), "Change");
            }
            tree.setCurrentItem(tree.topLevelItem(0));
            Fill(sheet, "*User name", "Renamed");
            Click(sheet, "OK");
            EXPECT_FALSE(sheet.isVisible());
        });
        EXPECT_EQ(Stored(id.toStdString()).name, "Renamed");
    }
    EXPECT_THAT(Messages().Take(), IsEmpty());
}

TEST_F(Users, AnotherOperatorStoredAtATerminalMayBeRegisteredThereInstead) {
    CSiteClient manager(m_site);
    constexpr auto kRights = static_cast<std::uint32_t>(Right::View) | static_cast<std::uint32_t>(Right::Edit);
    const std::int32_t privilege =
        manager.AddPrivilege({.user = kRights, .terminal = kRights | static_cast<std::uint32_t>(Right::AssignUsers)});
    manager.AddUser({.id = "0002", .password = std::string(CSite::kManagerPassword), .privilege = privilege});
    m_site.AddUser({.id = "0004", .password = "4711", .privilege = privilege, .links = {{3, kSaved}}});
    CVirtualTerminal& door = m_site.AddTerminal({.node = 3});
    ASSERT_TRUE(door.User("0004"));
    for (const char* id : {"0002", "0004"}) {
        ASSERT_EQ(manager->get_PrivInfo()->AddUserToPrivUser(privilege, id), kOk);
    }
    ASSERT_EQ(manager->get_PrivInfo()->AddNodeToPrivNode(privilege, 3), kOk);
    Open("User Management", {}, "0002");

    InProperties("0004", [&](CUserInfoSheet& sheet) {
        auto& tree = Find<QTreeWidget>(sheet);
        const auto show = [&](const char* page) {
            tree.setCurrentItem(tree.findItems(page, Qt::MatchFixedString | Qt::MatchRecursive)[0]);
        };
        show("Stored user in  teminals");
        {
            const auto picker = WhenShown<CMembershipPickerBase>([](CMembershipPickerBase& dialog) {
                Chosen(dialog).setFocus();
                ASSERT_TRUE(Chosen(dialog).SelectId(3));
                Click(dialog, "Delete");
                Click(dialog, "OK");
            });
            Click(*sheet.CurrentPage(), "Change");
        }
        show("Registered user in terminals");
        {
            const auto picker = WhenShown<CMembershipPickerBase>([](CMembershipPickerBase& dialog) {
                EXPECT_THAT(ColumnTexts(Candidates(dialog), 0), ElementsAre("3"));
                Add(dialog, 3);
                Click(dialog, "OK");
            });
            Click(*sheet.CurrentPage(), "Change");
        }
        const auto registering = WillEndWith("1 / 1");
        const auto storing = WillEndWith("1 / 1");
        Click(sheet, "OK");
    });
    EXPECT_THAT(Messages().Take(), IsEmpty());
    EXPECT_FALSE(door.User("0004"));
}

TEST_F(Users, TheSearchDialogRemembersAndCannotUncoverMaskedIds) {
    m_site.AddUser({.id = "0002", .name = "Ann"});
    const auto& list = Open("User Management", {.edition = 2});

    In<CUserSearchDlg>("Search...", [&](CUserSearchDlg& dialog) {
        Choose(dialog, "Search type", "User ID");
        Fill(dialog, "Keyword", "0");
        ExpectRefusal(dialog, "OK", "You can't search user by user ID.");
        Choose(dialog, "Search type", "User Name");
        Fill(dialog, "Keyword", "An");
        SaveScreenshot(dialog, "user_search");
        Click(dialog, "OK");
    });
    In<CUserSearchDlg>("Search...", [&](CUserSearchDlg& dialog) {
        EXPECT_EQ(FieldText(dialog, "Keyword"), "An");
        Fill(dialog, "Keyword", "");
        Click(dialog, "OK");
    });

    ASSERT_EQ(list.model()->rowCount(), 1);
    EXPECT_THAT(RowTexts(list, 0), ElementsAre("****", "Ann", "User", "No Group", ""));
}

TEST_F(Users, ALongListComesInPiecesWhileTheWindowAnswers) {
    constexpr int kUsers = 2'500;
    std::vector<UserSeed> users;
    for (int number = 2; number <= kUsers; ++number) {
        // The names run the other way round from the IDs.
        users.push_back({.id = fmt::format("{:04}", number), .name = fmt::format("Name {:04}", kUsers - number)});
    }
    m_site.AddUsers(users);
    auto& list = Open("User Management");
    ASSERT_EQ(list.model()->rowCount(), kUsers);
    list.SortColumn(1, Qt::AscendingOrder);

    // Each turn of the window sees what has come so far.
    std::vector<int> seen;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] { seen.push_back(list.model()->rowCount()); });
    turns.start(0);
    Trigger(Frame(), "Refresh");
    turns.stop();
    EXPECT_TRUE(std::ranges::any_of(seen, [](int rows) { return rows > 0 && rows < kUsers; }));
    QStringList names = ColumnTexts(list, 1);
    ASSERT_EQ(names.size(), kUsers);
    EXPECT_TRUE(std::ranges::is_sorted(names));

    // A new operator sees nothing of what was on its way to the one before.
    CView& view = *m_console->Context().views.Current();
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (list.model()->rowCount() > 0) view.Clear();
    });
    turns.start(0);
    Trigger(Frame(), "Refresh");
    EXPECT_EQ(list.model()->rowCount(), 0);
    EXPECT_FALSE(view.IsBusy());
}

}  // namespace
}  // namespace gk::console
