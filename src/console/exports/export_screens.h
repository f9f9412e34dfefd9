#pragma once

#include "console/shell/frame/screens.h"

namespace gk::console {

/// The exports that no view offers: the user-terminal matrix.
void AddExportScreens(Screens& screens);

}  // namespace gk::console
