#pragma once

#include "console/shell/frame/screens.h"

namespace gk::console {

/// The terminal view and the windows that work on one terminal.
void AddTerminalScreens(Screens& screens);

}  // namespace gk::console
