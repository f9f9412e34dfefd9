#pragma once

#include "console/shell/frame/screens.h"

namespace gk::console {

/// The privilege view and its windows.
void AddPrivilegeScreens(Screens& screens);

}  // namespace gk::console
