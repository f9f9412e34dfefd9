#pragma once

#include "console/shell/frame/screens.h"

namespace gk::console {

/// The system settings.
void AddSettingsScreens(Screens& screens);

}  // namespace gk::console
