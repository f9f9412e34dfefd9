#pragma once

#include "console/shell/frame/screens.h"

namespace gk::console {

/// The timezones and their holiday lists.
void AddTimezoneScreens(Screens& screens);

}  // namespace gk::console
