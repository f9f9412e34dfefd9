#include "console/privileges/privilege_screens.h"

namespace gk::console {

void AddPrivilegeScreens(Screens& /*screens*/) {}

}  // namespace gk::console
