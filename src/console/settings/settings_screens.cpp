#include "console/settings/settings_screens.h"

namespace gk::console {

void AddSettingsScreens(Screens& /*screens*/) {}

}  // namespace gk::console
