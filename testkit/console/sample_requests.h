#pragma once

#include <string_view>
#include <vector>

#include "msg/net_message.h"
#include "platform/file.h"
#include "protocol/login_log_records.h"
#include "protocol/option_records.h"
#include "protocol/user_records.h"

namespace gk::testkit {

/// A well-formed request, without its tag, and what the server makes of it.
struct SampleRequest {
    msg::CNetMessage message;

    /// The reply's payload: the code of each number, and "B" with the size of each block. "B*" stands for any size.
    std::string_view payload;

    /// The action and the detail of its entry in the system log. 0 when it leaves none.
    int action = 0;
    std::string_view detail;
};

/// Every request of the catalogue, in an order in which a manager succeeds with each. The site has the manager "0001"
/// with the password "1234", terminal 1 of hardware type 7, one access event, and these options. Backup and export go
/// into `folder`.
std::vector<SampleRequest> SampleRequests(const GKDB_SERVEROPTION& options, const Path& folder);

/// An ordinary user with a password, who is valid for centuries.
GKDB_USERINFO SampleUser(std::string_view id);

GKDB_LOGINLOGQUERY EveryLoginEvent();

}  // namespace gk::testkit
