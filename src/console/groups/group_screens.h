#pragma once

#include "console/shell/frame/screens.h"

namespace gk::console {

/// The group view and its windows.
void AddGroupScreens(Screens& screens);

}  // namespace gk::console
