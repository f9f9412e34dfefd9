#include <functional>

#include "testkit/base/wait.h"
#include "tests/system/operator_site.h"

namespace gk::testkit {
namespace {

constexpr NodeId kDoor = 1;
constexpr NodeId kOtherDoor = 2;
constexpr std::int32_t kOwnCard = 4711;

GKUserProperty NewFactors(std::string_view userId) {
    GKUserProperty property{.authType = AuthType::PasswordOrCard, .cardNumber = kOwnCard};
    property.userId = userId;
    property.password = "6666";
    return property;
}

/// A peer that poses as a door re-enrols only the users whom that door holds, so their new factors open no other door
/// for anybody else.
TEST(OperatorShield, ADoorReenrolsOnlyItsOwnUsers) {
    COperatorSite site;
    site.AddUsers(std::vector<UserSeed>{
        {.id = "0002", .password = "2222", .links = {{kDoor, kSaved}, {kOtherDoor, kLinked}}},
        {.id = "0003", .password = "3333", .links = {{kDoor, kLinked}, {kOtherDoor, kLinked}}},
        {.id = "0004", .password = "4444", .links = {{kOtherDoor, kSaved}}},
    });
    site.Start();
    CVirtualTerminal& door = site.AddTerminal({.node = kDoor});
    CVirtualTerminal& otherDoor = site.AddTerminal({.node = kOtherDoor});

    for (const std::string_view stranger : {"0003", "0004", "0009"}) {
        SCOPED_TRACE(stranger);
        EXPECT_EQ(door.Enrol(NewFactors(stranger), {}, Enrolment::Replace), GKSERVER_ERROR_NOUSER);
        EXPECT_EQ(otherDoor.PresentPassword(stranger, "6666").value, "");
        EXPECT_NE(otherDoor.PresentCard(kOwnCard).value, stranger);
    }
    EXPECT_EQ(otherDoor.PresentPassword("0003", "3333").value, "0003");
    EXPECT_EQ(otherDoor.PresentPassword("0004", "4444").value, "0004");

    EXPECT_EQ(door.Enrol(NewFactors("0002"), {}, Enrolment::Replace), kOk);
    EXPECT_EQ(otherDoor.PresentPassword("0002", "6666").value, "0002");
}

/// A second manager, whom the door lets in but does not store, beside an ordinary user, a clerk who may do anything
/// with users and a fitter who may do anything with terminals.
class CShieldSite : public COperatorSite {
public:
    static constexpr std::string_view kShielded = "0003";

    CShieldSite() {
        AddUser({.id = "0002", .password = "2222", .links = {{kDoor, kLinked}}});
        AddUser({.id = std::string(kShielded),
                 .password = "3333",
                 .privilege = kAdminPrivilege,
                 .links = {{kDoor, kLinked}}});
        AddToScope(AddOperator("0005", {.user_function = kAllFunctions}), {"0002", kShielded});
        AddToScope(AddOperator("0006", {.node_function = kAllFunctions}), {"0002", kShielded}, {kDoor});
        Start();
    }
};

class OperatorShieldTest : public testing::Test {
protected:
    static constexpr std::string_view kShielded = CShieldSite::kShielded;

    GKDB_USERINFO Shielded() { return m_manager.Ask(PVREQ_GET_USER_INFO, kShielded).First<GKDB_USERINFO>(); }

    CShieldSite m_site;
    CRawConsole m_manager = m_site.LogInAsManager();
    CRawConsole m_clerk = m_site.LogIn("0005");
    CRawConsole m_fitter = m_site.LogIn("0006");
};

/// A card and an auth type pass doors as a password does, so another operator's are as much his own.
TEST_F(OperatorShieldTest, AnotherOperatorsCardAndAuthTypeAreHisOwn) {
    GKDB_USERINFO shown = m_clerk.Ask(PVREQ_GET_USER_INFO, kShielded).First<GKDB_USERINFO>();
    EXPECT_EQ(shown.rfid, 0);
    EXPECT_EQ(shown.password, "");

    const std::pair<const char*, std::function<void(GKDB_USERINFO&)>> changes[] = {
        {"card", [](GKDB_USERINFO& user) { user.rfid = kOwnCard; }},
        {"auth type", [](GKDB_USERINFO& user) { user.authtype = static_cast<std::int32_t>(AuthType::Card); }},
        {"both",
         [](GKDB_USERINFO& user) {
             user.rfid = kOwnCard;
             user.authtype = static_cast<std::int32_t>(AuthType::Card);
         }},
    };
    const GKDB_USERINFO before = Shielded();
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        GKDB_USERINFO wanted = shown;
        change(wanted);
        EXPECT_EQ(m_clerk.Ask(PVREQ_UPDATE_USER_INFO, kShielded, wanted).result, GKSERVER_ERROR_USERNOTADMIN);
    }
    EXPECT_NE(m_site.AddTerminal({.node = kDoor}).PresentCard(kOwnCard).value, kShielded);

    // What he was shown stands for what is stored.
    shown.username = "Renamed";
    EXPECT_EQ(m_clerk.Ask(PVREQ_UPDATE_USER_INFO, kShielded, shown).result, kOk);
    const GKDB_USERINFO after = Shielded();
    EXPECT_EQ(after.username, "Renamed");
    EXPECT_EQ(after.rfid, before.rfid);
    EXPECT_EQ(after.authtype, before.authtype);
    EXPECT_EQ(after.password, before.password);
}

/// A link that a door stores gives it the operator's password, so only a manager makes one.
TEST_F(OperatorShieldTest, NoLinkChangeStoresAnotherOperatorOnADoor) {
    const CVirtualTerminal& door = m_site.AddTerminal({.node = kDoor});
    const msg::CNetMessage storing[] = {
        CRawConsole::Compose(PVREQ_UPDATE_NODE_USER, kDoor, kShielded, 0, 1),
        CRawConsole::Compose(PVREQ_ADD_USER_TO_NODE, kDoor, kShielded, 0, 1),
        CRawConsole::Compose(PVREQ_ADD_USER_TO_NODE2, kDoor, kShielded, 0, 1),
    };
    for (const msg::CNetMessage& request : storing) {
        SCOPED_TRACE(request.GetId());
        EXPECT_EQ(m_fitter.Ask(request).result, GKSERVER_ERROR_USERNOTADMIN);
        EXPECT_FALSE(door.User(kShielded));
    }

    // The same changes are his for ordinary users, and for a link that stays decided by the server.
    EXPECT_EQ(m_fitter.Ask(PVREQ_UPDATE_NODE_USER, kDoor, kShielded, 1, 0).result, kOk);
    EXPECT_EQ(m_fitter.Ask(PVREQ_UPDATE_NODE_USER, kDoor, "0002", 0, 1).result, kOk);
    EXPECT_TRUE(Eventually([&] { return door.User("0002").has_value(); }));
}

}  // namespace
}  // namespace gk::testkit
