#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/fixed_text.h"
#include "platform/ole_date.h"

// What only the console protocol carries. Its other records are the database's and the terminals'.

namespace gk::inline protocol {

/// How an operator proves who he is. The server verifies no other kind.
enum class CredentialKind : std::int32_t { Fingerprint = 1, Password = 2 };

enum class LiveEventKind : std::int32_t { System = 0, Login = 1 };

/// An event as monitors receive it. The last four numbers mean one thing in a system event and another in a login
/// event.
struct LiveEventRecord {
    std::int32_t rowno = 0;
    std::int32_t logindex = 0;  ///< The terminal's event number; in a status change, its flag word.
    OleDate logtime;
    FixedText<16> userid;
    FixedText<52> username;
    std::int32_t nodeid = 0;  ///< The source of a system event.
    std::int32_t categoryOrAuthType = 0;
    std::int32_t actionOrAuthResult = 0;
    std::int32_t resultOrFunctionKey = 0;
    std::int32_t padding = 0;
};
static_assert(sizeof(LiveEventRecord) == 104 && offsetof(LiveEventRecord, logtime) == 8 &&
              offsetof(LiveEventRecord, username) == 32 && offsetof(LiveEventRecord, nodeid) == 84 &&
              offsetof(LiveEventRecord, resultOrFunctionKey) == 96);

}  // namespace gk::inline protocol
