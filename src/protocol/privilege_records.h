#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/fixed_text.h"
#include "protocol/list_query.h"

namespace gk::inline protocol {

// The privileges that every installation starts with. Operators define further ones above these.
inline constexpr std::int32_t kAdminPrivilege = 1;
inline constexpr std::int32_t kUserPrivilege = 2;
inline constexpr std::int32_t kGuestPrivilege = 3;
inline constexpr std::int32_t kPowerUserPrivilege = 4;

/// Whether operators of this privilege are limited to the terminals and users of its scope. Only such a privilege can
/// be deleted.
constexpr bool HasScope(std::int64_t privilege) {
    return privilege >= kPowerUserPrivilege;
}

/// Whether users of this privilege can log in at a console.
constexpr bool IsOperatorPrivilege(std::int64_t privilege) {
    return privilege == kAdminPrivilege || HasScope(privilege);
}

/// The mask that allows everything in an area.
inline constexpr std::uint32_t kAllFunctions = 0xFFFFFF;

/// What an operator may do, as one mask of rights for each area.
struct GKDB_PRIVINFO {
    std::int32_t privid = 0;
    FixedText<20> privname;
    std::uint32_t system_function = 0;
    std::uint32_t user_function = 0;
    std::uint32_t group_function = 0;
    std::uint32_t node_function = 0;
    std::uint32_t log_function = 0;
};
static_assert(sizeof(GKDB_PRIVINFO) == 44 && offsetof(GKDB_PRIVINFO, system_function) == 24);

struct GKDB_PRIVLISTROW {
    std::int32_t rowno = 0;
    GKDB_PRIVINFO privilege;
};
static_assert(sizeof(GKDB_PRIVLISTROW) == 48 && offsetof(GKDB_PRIVLISTROW, privilege) == 4);

}  // namespace gk::inline protocol
