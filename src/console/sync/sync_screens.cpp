#include "console/sync/sync_screens.h"

namespace gk::console {

void AddSyncScreens(Screens& /*screens*/) {}

}  // namespace gk::console
