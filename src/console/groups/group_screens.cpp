#include "console/groups/group_screens.h"

namespace gk::console {

void AddGroupScreens(Screens& /*screens*/) {}

}  // namespace gk::console
