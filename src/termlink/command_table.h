#pragma once

#include <cstdint>
#include <limits>

#include "protocol/result_codes.h"
#include "protocol/terminal_messages.h"
#include "termlink/command_engine.h"

namespace gk::termlink {

struct CommandDescriptor {
    TerminalCommand id{};
    WaitClass wait = WaitClass::Normal;

    /// Some commands take node 0 for a terminal that happens to be absent, the others for a wrong argument.
    ResultCode resultForNodeZero = GKCOMSVR_ERR_INVALID_PARAM;

    /// The highest value of each number in the request.
    std::uint32_t maxNumber = std::numeric_limits<std::uint32_t>::max();
};

CommandDescriptor DescribeCommand(TerminalCommand id);

}  // namespace gk::termlink
