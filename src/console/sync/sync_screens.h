#pragma once

#include "console/shell/frame/screens.h"

namespace gk::console {

/// The comparison and synchronisation of a terminal's users with the server's.
void AddSyncScreens(Screens& screens);

}  // namespace gk::console
