#pragma once

#include "console/shell/frame/screens.h"

namespace gk::console {

/// The user view and the windows that work on users.
void AddUserScreens(Screens& screens);

}  // namespace gk::console
