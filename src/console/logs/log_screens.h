#pragma once

#include "console/shell/frame/screens.h"

namespace gk::console {

void AddLogScreens(Screens& screens);

}  // namespace gk::console
