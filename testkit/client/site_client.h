#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "testkit/client/test_client.h"
#include "testkit/site/site.h"

namespace gk::testkit {

/// The masks of a privilege. The default allows nothing.
struct PrivilegeSeed {
    std::string name = "Operator";
    std::uint32_t system = 0;
    std::uint32_t user = 0;
    std::uint32_t group = 0;
    std::uint32_t terminal = 0;
    std::uint32_t log = 0;
};

/// A top object that is logged in on a site, and stores records as a console would: the server logs them and tells
/// the terminals. Whatever fails throws.
///
///     CSite site;
///     CSiteClient client(site);
///     client.AddUser({.id = "0002", .password = "77", .privilege = client.AddPrivilege({.user = kAllFunctions})});
///     CSiteClient clerk(site, "0002", "77");
class CSiteClient : public CTestClient {
public:
    /// As the site's manager, who is registered first when the site has no administrator.
    explicit CSiteClient(const CSite& site);
    CSiteClient(const CSite& site, std::string_view operatorId, std::string_view password);

    /// Registers the user and assigns him to his terminals, which must be registered. Users with fingers are for
    /// `CSite::AddUser`.
    void AddUser(const UserSeed& user);

    /// Gives the new privilege's id.
    std::int32_t AddPrivilege(const PrivilegeSeed& privilege);

    void AddGroup(std::int32_t id, std::string_view name);
    void AddTerminal(NodeId node, std::string_view name);
    void AddZone(std::int32_t id, std::string_view name);
    void AddMessage(std::string_view userId, OleDate day, std::string_view firstLine);

private:
    void LogIn(const CSite& site, std::string_view operatorId, std::string_view password);
};

}  // namespace gk::testkit
