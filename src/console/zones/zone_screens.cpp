#include "console/zones/zone_screens.h"

namespace gk::console {

void AddZoneScreens(Screens& /*screens*/) {}

}  // namespace gk::console
