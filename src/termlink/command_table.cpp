#include "termlink/command_table.h"

#include <algorithm>
#include <iterator>

namespace gk::termlink {
namespace {

using enum TerminalCommand;

constexpr ResultCode kAbsent = GKCOMSVR_ERR_CONNECTION_FAIL;
constexpr std::uint32_t kMaxHour = 24;
constexpr std::uint32_t kMaxSecurityLevel = 10;

/// A command that is not listed has the descriptor's defaults.
constexpr CommandDescriptor kCommands[] = {
    {.id = RegisterUser, .resultForNodeZero = kAbsent},
    {.id = RegisterCardUser, .resultForNodeZero = kAbsent},
    {.id = RegisterCommand, .resultForNodeZero = kAbsent},
    {.id = GetUser, .resultForNodeZero = kAbsent},
    {.id = GetUserProperty, .resultForNodeZero = kAbsent},
    {.id = GetUserCard, .resultForNodeZero = kAbsent},
    {.id = GetUserCount, .resultForNodeZero = kAbsent},
    {.id = UpdateUserProperty, .resultForNodeZero = kAbsent},
    {.id = UpdateUserFingerprint, .resultForNodeZero = kAbsent},
    {.id = UpdateUserPassword, .resultForNodeZero = kAbsent},
    {.id = UpdateUserPrivilege, .resultForNodeZero = kAbsent},
    {.id = UpdateUserAuthType, .resultForNodeZero = kAbsent},
    {.id = UpdateUserGroup, .resultForNodeZero = kAbsent},
    {.id = UpdateUserCard, .resultForNodeZero = kAbsent},
    {.id = UpdateUserTimezoneCode, .resultForNodeZero = kAbsent},
    {.id = DeleteUser, .resultForNodeZero = kAbsent},
    {.id = EnrollFromMenu, .resultForNodeZero = kAbsent},

    {.id = DeleteAllUsers, .wait = WaitClass::Long, .resultForNodeZero = kAbsent},
    {.id = DisplayFirstImage, .wait = WaitClass::Long, .resultForNodeZero = kAbsent},
    {.id = DisplaySecondImage, .wait = WaitClass::Long, .resultForNodeZero = kAbsent},
    {.id = GetImage, .wait = WaitClass::Long},
    {.id = Format, .wait = WaitClass::Long},
    {.id = InstallFirmware, .wait = WaitClass::Long},
    {.id = InstallExtendedFirmware, .wait = WaitClass::Long},

    {.id = SetTimeAllowed, .maxNumber = kMaxHour},
    {.id = SetVerifyLevel, .maxNumber = kMaxSecurityLevel},
    {.id = SetIdentifyLevel, .maxNumber = kMaxSecurityLevel},
    {.id = GetCustomMenu, .maxNumber = kCustomMenuCount - 1},
};

}  // namespace

CommandDescriptor DescribeCommand(TerminalCommand id) {
    const auto* found = std::ranges::find(kCommands, id, &CommandDescriptor::id);
    return found != std::end(kCommands) ? *found : CommandDescriptor{.id = id};
}

}  // namespace gk::termlink
