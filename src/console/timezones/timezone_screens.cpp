#include "console/timezones/timezone_screens.h"

namespace gk::console {

void AddTimezoneScreens(Screens& /*screens*/) {}

}  // namespace gk::console
