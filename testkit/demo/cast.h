#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testkit/site/site.h"

namespace gk::testkit {

/// The demonstration's doors are the terminals 1 to this number.
inline constexpr NodeId kDoorCount = 3;

/// The people of the demonstration. Each has some of the three factors and is linked to some of the doors, so that
/// both granted and refused accesses happen by themselves.
const std::vector<UserSeed>& People();

/// Null for an ID that none of them has.
const UserSeed* PersonWithId(std::string_view id);

/// A fresh password for the administrator.
std::string NewPassword();

}  // namespace gk::testkit
