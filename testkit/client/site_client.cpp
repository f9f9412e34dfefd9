#include "testkit/client/site_client.h"

#include <stdexcept>

#include <fmt/core.h>

namespace gk::testkit {
namespace {

void Require(ResultCode code, std::string_view what) {
    if (code != kOk) throw std::runtime_error(fmt::format("cannot {}: {} ({:#x})", what, ResultCodeName(code), code));
}

AuthType AuthTypeOf(const UserSeed& user) {
    if (user.authType != AuthType::None) return user.authType;
    if (user.card == 0) return AuthType::Password;
    return user.password.empty() ? AuthType::Card : AuthType::PasswordAndCard;
}

}  // namespace

CSiteClient::CSiteClient(const CSite& site) : CTestClient(site.Home()) {
    const ResultCode code = Connect(site.ConsolePort());
    if (code == GKSERVER_ERROR_USERNOTFOUND || code == GKSERVER_ERROR_ADMINNOTFOUND) {
        AddUser({.id = std::string(CSite::kManagerId),
                 .password = std::string(CSite::kManagerPassword),
                 .privilege = kAdminPrivilege});
    }
    LogIn(site, CSite::kManagerId, CSite::kManagerPassword);
}

CSiteClient::CSiteClient(const CSite& site, std::string_view operatorId, std::string_view password)
    : CTestClient(site.Home()) {
    LogIn(site, operatorId, password);
}

void CSiteClient::LogIn(const CSite& site, std::string_view operatorId, std::string_view password) {
    sdk::CPortiva& portiva = **this;
    portiva.put_NetworkTimeout(std::chrono::floor<std::chrono::seconds>(2 * kPatience).count());
    portiva.Disconnect();
    Require(Connect(site.ConsolePort()), "connect");
    Require(portiva.CheckAdmin(operatorId, password, CredentialKind::Password), "log in");
    Require(portiva.get_AdminLogin() ? kOk : GKSERVER_ERROR_AUTHFAIL, "log in");
}

void CSiteClient::AddUser(const UserSeed& user) {
    Require(user.fingers.empty() ? kOk : GKPVAPI_ERROR_INVALIDPARAMETER, "enrol fingers");
    const auto users = (*this)->get_UserInfo();
    users->put_UserID(user.id);
    users->put_UserName(user.name.empty() ? "User " + user.id : user.name);
    users->put_Password(user.password);
    users->put_RFCardID(user.card);
    users->put_AuthType(AuthTypeOf(user));
    users->put_Privilege(user.privilege);
    users->put_GroupID(user.group);
    users->put_TimezoneCode(user.timezone);
    users->put_RegistDate(user.validFrom);
    users->put_ExpireDate(user.validUntil);
    Require(users->RegisterUserInfo(), "register a user");

    for (const auto& [node, link] : user.links) {
        Require((*this)->get_NodeInfo()->AddUserToNode2(node, user.id, link.master, link.saved), "assign a user");
    }
}

std::int32_t CSiteClient::AddPrivilege(const PrivilegeSeed& privilege) {
    const auto privileges = (*this)->get_PrivInfo();
    std::int32_t id = 0;
    Require(privileges->GetValidPrivID(id), "find a free privilege");
    privileges->put_PrivID(id);
    privileges->put_PrivName(privilege.name);
    privileges->put_System_Function(privilege.system);
    privileges->put_User_Function(privilege.user);
    privileges->put_Group_Function(privilege.group);
    privileges->put_Node_Function(privilege.terminal);
    privileges->put_Log_Function(privilege.log);
    Require(privileges->RegisterPrivInfo(), "register a privilege");
    return id;
}

void CSiteClient::AddGroup(std::int32_t id, std::string_view name) {
    const auto groups = (*this)->get_GroupInfo();
    groups->put_GroupID(id);
    groups->put_GroupName(name);
    Require(groups->RegisterGroupInfo(), "register a group");
}

void CSiteClient::AddTerminal(NodeId node, std::string_view name) {
    const auto nodes = (*this)->get_NodeInfo();
    nodes->put_NodeID(node);
    nodes->put_NodeName(name);
    Require(nodes->RegisterNodeInfo(), "register a terminal");
}

void CSiteClient::AddZone(std::int32_t id, std::string_view name) {
    const auto zones = (*this)->get_ApbZoneInfo();
    zones->put_ZoneID(id);
    zones->put_ZoneName(name);
    Require(zones->RegisterApbZoneInfo(), "register a zone");
}

void CSiteClient::AddMessage(std::string_view userId, OleDate day, std::string_view firstLine) {
    const auto messages = (*this)->get_MessageInfo();
    messages->put_UserID(userId);
    messages->put_TargetDate(day);
    messages->put_MessageLine1(firstLine);
    Require(messages->RegisterCustomMessage(), "register a message");
}

}  // namespace gk::testkit
