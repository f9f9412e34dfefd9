#include <map>
#include <set>

#include <dlfcn.h>

#include "scripted_server.h"
#include "sdk/automation/module.h"

namespace gk::sdk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char* kPortivaClass = "{AE434E75-AEF0-426D-9F81-87D2F3031B25}";
constexpr const char* kUserInfoClass = "{0B94DCCC-65BA-4FFD-BFCA-164D9017FBFA}";

const TypeInfo& Interface(std::string_view name) {
    return **std::ranges::find(GetTypeLibrary().interfaces, name, &TypeInfo::name);
}

TEST(TypeLibrary, EveryInterfaceHasItsPublishedMembers) {
    const struct {
        std::string_view name;
        std::size_t accessors;
        std::string_view last;
        DispId lastId;
    } published[] = {
        {"IPortiva", 126, "TZMinValue", 0x55},
        {"IUserInfo", 70, "DeleteUserInfoSE", 48},
        {"IUserList", 23, "UserNodeTimezoneCode", 23},
        {"IGroupInfo", 29, "GetGroupInfo", 19},
        {"IGroupList", 4, "Description", 4},
        {"INodeInfo", 129, "EntrymenuEnrolluser", 90},
        {"INodeList", 18, "NodeStatusExtCard", 18},
        {"INodeUserList", 4, "AuthType", 4},
        {"ILoginEventLog", 44, "AdminPrivID", 31},
        {"ILoginEventLogList", 14, "Reserved", 14},
        {"ISystemEventLog", 35, "GetSystemEventLog", 24},
        {"ISystemEventLogList", 9, "Result", 9},
        {"IPrivInfo", 42, "UpdatePrivInfo", 30},
        {"IPrivList", 3, "PrivName", 3},
        {"IMessageInfo", 32, "UpdateCustomMessage", 18},
        {"IMessageList", 8, "TargetDate", 8},
        {"IApbZoneInfo", 27, "GetApbZoneInfo", 19},
        {"IApbZoneList", 3, "ZoneName", 3},
        {"IPortivaENT", 103, "UpdateUserPrivilege", 0x47},
        {"IServerInfo", 26, "RegisterServerInfo", 22},
        {"IServerList", 9, "RegistDate", 9},
        {"IUserInfoENT", 66, "PrivID", 43},
        {"IUserListENT", 21, "TimezoneCode", 21},
        {"IGroupInfoENT", 29, "GetGroupInfo", 19},
        {"INodeInfoENT", 119, "nPrivID", 81},
        {"INodeListENT", 13, "ServerID", 13},
        {"ILoginEventLogENT", 43, "ServerID", 30},
        {"ILoginEventLogListENT", 14, "ServerID", 14},
        {"ISystemEventLogENT", 37, "Source2", 25},
        {"ISystemEventLogListENT", 10, "Source2", 10},
        {"IPrivInfoENT", 42, "UpdatePrivInfo", 30},
    };
    for (const auto& expected : published) {
        SCOPED_TRACE(expected.name);
        const std::vector<Member>& members = Interface(expected.name).members;
        std::size_t accessors = 0;
        for (const Member& member : members) {
            accessors += bool(member.accessors.get) + bool(member.accessors.put) + bool(member.accessors.method);
        }
        EXPECT_EQ(accessors, expected.accessors);
        EXPECT_EQ(members.back().name, expected.last);
        EXPECT_EQ(members.back().id, expected.lastId);
    }

    for (const TypeInfo* type : GetTypeLibrary().interfaces) {
        std::set<DispId> ids;
        for (const Member& member : type->members) {
            EXPECT_TRUE(ids.insert(member.id).second) << type->name << '.' << member.name;
        }
    }
}

TEST(Registration, AProgIdLeadsToTheLibraryAndToANewObjectUntilItIsRemoved) {
    const testkit::CTempHome home;
    home.MakeCurrent();
    CPlainHost host;
    const Environment environment{.host = host, .home = home};
    std::shared_ptr<CObject> object;
    EXPECT_EQ(CreateObject("GKPortiva.Portiva", environment, object), HResult::ClassNotRegistered);

    ReplaceFile(home.File("classes.toml"), "[CLSID.other]\nName = 'Not ours'\n");
    ASSERT_EQ(DllRegisterServer(), HResult::Ok);
    for (const char* progId : {"GKPortiva.Portiva", "gkportiva.portiva.1"}) {
        ASSERT_EQ(CreateObject(progId, environment, object), HResult::Ok);
        EXPECT_TRUE(std::dynamic_pointer_cast<CPortiva>(object));
    }
    ASSERT_EQ(CreateObject("GKPortiva.PortivaENT", environment, object), HResult::Ok);
    EXPECT_EQ(ChildByName(*object, "NodeInfo")->GetTypeInfo().name, "INodeInfoENT");
    Dl_info library{};
    dladdr(dlsym(RTLD_DEFAULT, "DllGetClassObject"), &library);
    EXPECT_THAT(ReadFile(home.File("classes.toml")).value(), HasSubstr(canonical(Path(library.dli_fname)).string()));

    const CClassFactory* factory = nullptr;
    EXPECT_EQ(DllGetClassObject(kUserInfoClass, &factory), HResult::ClassNotAvailable);

    ASSERT_EQ(DllUnregisterServer(), HResult::Ok);
    EXPECT_EQ(CreateObject("GKPortiva.Portiva.1", environment, object), HResult::ClassNotRegistered);
    EXPECT_THAT(ReadFile(home.File("classes.toml")).value(), AllOf(HasSubstr("Not ours"), Not(HasSubstr("Portiva"))));

    ReplaceFile(home.File("classes.toml"), "[damaged");
    EXPECT_EQ(DllRegisterServer(), HResult::CannotWriteRegistration);
    EXPECT_EQ(CreateObject("GKPortiva.Portiva", environment, object), HResult::CannotReadRegistration);
}

TEST(Registration, TheLibraryIsInUseWhileAChildOrALockIsHeld) {
    const testkit::CTempHome home;
    CPlainHost host;
    const CClassFactory* factory = nullptr;
    ASSERT_EQ(DllGetClassObject(kPortivaClass, &factory), HResult::Ok);
    std::shared_ptr<CObject> object;
    ASSERT_EQ(factory->CreateInstance({.host = host, .home = home}, object), HResult::Ok);

    object = ChildByName(*object, "UserInfo");
    EXPECT_EQ(DllCanUnloadNow(), HResult::False);
    factory->LockServer(true);
    object.reset();
    EXPECT_EQ(DllCanUnloadNow(), HResult::False);
    factory->LockServer(false);
    EXPECT_EQ(DllCanUnloadNow(), HResult::Ok);

    // A lock released twice is released once; the object still counts.
    ASSERT_EQ(factory->CreateInstance({.host = host, .home = home}, object), HResult::Ok);
    factory->LockServer(false);
    EXPECT_EQ(DllCanUnloadNow(), HResult::False);
    object.reset();
    factory->LockServer(true);
    EXPECT_EQ(DllCanUnloadNow(), HResult::False);
    factory->LockServer(false);
    EXPECT_EQ(DllCanUnloadNow(), HResult::Ok);
}

using LateBinding = ScriptedServer;

TEST_F(LateBinding, ReachesTheTypedMembersByNameAndByNumber) {
    LogIn();
    const auto users = std::dynamic_pointer_cast<CUserInfo>(ChildByName(*client, "userinfo"));
    Variant value;
    Variant name = "Ada";
    EXPECT_EQ(users->Invoke(12, InvokeKind::Put, {&name, 1}, value), HResult::Ok);
    EXPECT_EQ(users->get_UserName(), "Ada");
    EXPECT_EQ(client->get_UserInfo()->get_UserName(), "");

    Answer(PVREQ_DELETE_USER_INFO, ReplyTo(PVREQ_DELETE_USER_INFO).AddNumber(3).AddNumber(1));
    Answer(PVREQ_DELETE_USER_INFO, ReplyTo(PVREQ_DELETE_USER_INFO).AddNumber(3).AddNumber(1));
    EXPECT_EQ(users->DeleteUserInfo("1234"), kOk);
    EXPECT_EQ(CallByName(*users, "DeleteUserInfo", {Variant(1234)}).status, HResult::Ok);
    const auto sent = peer.Received(PVREQ_DELETE_USER_INFO);
    EXPECT_TRUE(std::ranges::equal(sent.at(0).Elements().first(2), sent.at(1).Elements().first(2)));
    EXPECT_EQ(CallByName(*users, "ResultFailCount").value, Variant(1));
}

TEST_F(LateBinding, EveryPlainPropertyHasAFieldOfItsOwn) {
    const std::set<std::string_view> kNotPlain = {"EncryptType",     "UseAutoLogTextExt", "TZMinSet",
                                                  "TZMinValue",      "TimezoneCode",      "TZHolidayCode",
                                                  "TimeAllowedFrom", "TimeAllowedTo"};
    const auto check = [&](CObject& object) {
        std::map<std::string_view, Variant> stored;
        std::int32_t number = 0;
        for (const Member& member : object.GetTypeInfo().members) {
            if (member.accessors.put.parameterCount != 1 || !member.accessors.get || kNotPlain.contains(member.name))
                continue;
            EXPECT_EQ(CallByName(object, member.name, {Variant(++number)}, InvokeKind::Put).status, HResult::Ok);
            stored[member.name] = number;
        }
        for (const auto& [name, expected] : stored) {
            const Variant value = CallByName(object, name).value;
            const std::int32_t put = *expected.If<std::int32_t>();
            EXPECT_TRUE(value == expected || value == Variant(std::to_string(put)) || value == Variant(OleDate(put)))
                << name;
        }
    };
    check(*client);
    for (const char* child : {"UserInfo", "GroupInfo", "NodeInfo", "LoginEventLog", "SystemEventLog", "PrivInfo",
                              "ApbZoneInfo", "MessageInfo"}) {
        check(*ChildByName(*client, child));
    }
}

TEST_F(LateBinding, WritesOutParametersBackOnlyAfterASuccess) {
    LogIn();
    const auto nodes = client->get_NodeInfo();
    const Bytes menu(2 * sizeof(GKCustomMenuItem), 1);
    Answer(PVREQ_GET_CUSTOM_MENU2, ReplyTo(PVREQ_GET_CUSTOM_MENU2).Add(Bytes(3 * sizeof(GKCustomMenuItem), 1)));
    Answer(PVREQ_GET_CUSTOM_MENU_CNT2, ReplyTo(PVREQ_GET_CUSTOM_MENU_CNT2, GKCOMSVR_ERR_TIMEOUT));

    EXPECT_EQ(CallByName(*nodes, "GetCustomMenu2", {1, 2, Variant(), 0}).arguments[2], Variant(menu));
    const LateResult failed = CallByName(*nodes, "GetCustomMenuCnt2", {1, "untouched", 0});
    EXPECT_EQ(failed.status, HResult::False);
    EXPECT_EQ(failed.arguments[1], Variant("untouched"));
}

TEST_F(LateBinding, TellsWhyACallCouldNotBeMade) {
    const auto users = client->get_UserInfo();
    Variant value;
    EXPECT_EQ(CallByName(*client->get_MessageInfo(), "Count").status, HResult::UnknownName);
    EXPECT_EQ(client->get_PrivInfo()->Invoke(-4, InvokeKind::Get, {}, value), HResult::MemberNotFound);
    EXPECT_EQ(CallByName(*users, "Count", {Variant(1)}, InvokeKind::Put).status, HResult::MemberNotFound);
    EXPECT_EQ(CallByName(*users, "GetUserList", {Variant(1)}).status, HResult::BadParameterCount);
    for (const Variant& wrong : {Variant("ten"), Variant(1e10), Variant(258), Variant(Bytes(1))}) {
        EXPECT_EQ(CallByName(*users, "AuthType", VariantArray(1, wrong), InvokeKind::Put).status,
                  HResult::TypeMismatch);
    }
}

TEST_F(LateBinding, ASinkGetsTheEventsAfterTheTypedOnesUntilItsSubscriptionEnds) {
    struct Sink : CDispatch {
        HResult Invoke(DispId member, InvokeKind, std::span<Variant> arguments, Variant&) override {
            calls.emplace_back(member, VariantArray(arguments.begin(), arguments.end()));
            subscription.Cancel();
            return HResult::Ok;
        }
        std::vector<std::pair<DispId, VariantArray>> calls;
        CSubscription subscription;
    };
    const auto sink = std::make_shared<Sink>();
    sink->subscription = client->Advise(sink);
    client.Events().then = [&] { EXPECT_EQ(sink->calls.size(), client.Events().logins.size() - 1); };

    const LiveEventRecord record{
        .logindex = 5, .logtime = OleDate(2.5), .userid = FixedText<16>("0007"), .nodeid = 3, .categoryOrAuthType = 4};
    const CNetMessage push = CNetMessage(PVMSG_REALTIME_EVENT).AddNumber(1).AddRecord(record);
    peer.Push(push);
    peer.Push(push);
    ASSERT_TRUE(client.RunUntil([&] { return client.Events().logins.size() == 2; }));
    EXPECT_THAT(sink->calls, ElementsAre(std::pair(2, VariantArray{5, 2.5, 3, "0007", "", 4, 0})));
}

}  // namespace
}  // namespace gk::sdk
