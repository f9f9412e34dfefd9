#pragma once

#include "console/shell/frame/screens.h"

namespace gk::console {

/// The two log views and their windows.
void AddLogScreens(Screens& screens);

}  // namespace gk::console
