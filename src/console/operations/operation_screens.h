#pragma once

#include "console/shell/frame/screens.h"

namespace gk::console {

/// The dialogs that act on several terminals at once: door, clock, firmware, logo, options, sensor, time-and-attendance
/// menus and timezones.
void AddOperationScreens(Screens& screens);

}  // namespace gk::console
