#pragma once

#include "console/shell/frame/screens.h"

namespace gk::console {

/// The exports that read from the server rather than from a view.
void AddExportScreens(Screens& screens);

}  // namespace gk::console
