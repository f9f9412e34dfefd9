#pragma once

#include "console/shell/frame/screens.h"

namespace gk::console {

/// The screens that this console has. This is the one place where their folders and the shell meet.
Screens AllScreens();

}  // namespace gk::console
