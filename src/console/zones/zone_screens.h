#pragma once

#include "console/shell/frame/screens.h"

namespace gk::console {

/// The anti-passback zones, and each terminal's entry and exit zone.
void AddZoneScreens(Screens& screens);

}  // namespace gk::console
