#pragma once

#include <QString>

#include "protocol/system_events.h"

namespace gk::console {

/// What the system log calls an action; empty for one that has no text.
QString GetEventText(SystemAction action);

/// "All", "User", "Terminal" or "System"; empty for any other category.
QString GetCategoryText(SystemCategory category);

}  // namespace gk::console
