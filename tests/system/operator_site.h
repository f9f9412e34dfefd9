#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "protocol/privilege_records.h"
#include "testkit/console/raw_console.h"
#include "testkit/site/site.h"

namespace gk::testkit {

/// A site of the real server, stopped until the test has seeded it, with its manager.
///
///     COperatorSite site;
///     site.AddOperator("0005", {.user_function = 0x8});
///     site.Start();
///     CRawConsole clerk = site.LogIn("0005");
class COperatorSite : public CSite {
public:
    static constexpr std::string_view kOperatorPassword = "5555";

    explicit COperatorSite(CSettings settings = {});

    /// Under a privilege of his own, which has these masks, and whose id it gives. The server must be stopped.
    std::int32_t AddOperator(std::string_view id, GKDB_PRIVINFO rights);

    /// Lets the operators of that privilege work on these users and terminals. The server must be stopped.
    void AddToScope(std::int32_t privilege, std::initializer_list<std::string_view> users,
                    std::initializer_list<NodeId> nodes = {});

    /// Fails the test unless the log-in succeeds.
    CRawConsole LogIn(std::string_view id, std::string_view password = kOperatorPassword) const;
    CRawConsole LogInAsManager() const { return LogIn(kManagerId, kManagerPassword); }

private:
    std::int32_t m_nextPrivilege = kPowerUserPrivilege + 1;
};

}  // namespace gk::testkit
