#pragma once

#include "console/shell/context.h"

class QWidget;

namespace gk::console {

/// The log-in at the start: the dialog and, when the server has no manager yet, the first-run wizard. True when an
/// operator is in and the session knows the server's options and his rights.
bool DoLogin(const Context& context);

/// Logs the operator out, which empties the views, and shows the dialog again. A first run is no way in here.
bool Reconnect(const Context& context, QWidget& window);

}  // namespace gk::console
